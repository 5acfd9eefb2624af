// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kel {

// The last part of a path in lower ASCII case, and the extension within it
// ("" when it has none): what a file's kind is told from, worked out once
// per file.
class LowerFileName {
public:
    explicit LowerFileName(std::string_view path) : m_name(path.substr(path.rfind('/') + 1)) {
        for (char& c : m_name)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        const std::size_t dot = m_name.rfind('.');
        m_extensionSize = dot == std::string::npos ? 0 : m_name.size() - dot - 1;
    }

    const std::string& name() const { return m_name; }
    std::string_view extension() const {
        return std::string_view(m_name).substr(m_name.size() - m_extensionSize);
    }

private:
    std::string m_name;
    std::size_t m_extensionSize = 0;
};

} // namespace kel
