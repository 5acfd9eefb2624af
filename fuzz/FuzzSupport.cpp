// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kel::fuzz {

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the six X characters in place, so the string's buffer must be writable;
        // on failure, check aborts before m_path is set.
        std::string pattern = (std::filesystem::temp_directory_path() / "kelfuzz.XXXXXX").string();
        check(mkdtemp(pattern.data()) != nullptr, "cannot create the scratch folder");
        m_path = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload reports failure instead of throwing, and any failure is ignored.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Created on first use and shared by every scratch path; as a static, it is removed at normal exit
// but not when check aborts.
const ScratchFolder& scratchFolder() {
    static const ScratchFolder folder;
    return folder;
}

} // namespace

void check(bool ok, const char* what) {
    if (ok)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

std::uint8_t InputCursor::byte() {
    if (m_rest.empty())
        return 0;
    const auto b = static_cast<std::uint8_t>(m_rest.front());
    m_rest.remove_prefix(1);
    return b;
}

std::string scratchPath(std::string_view name) {
    return scratchFolder().path() + "/" + std::string(name);
}

std::string scratchFile(std::string_view name, std::string_view bytes) {
    const std::string path = scratchPath(name);
    // Truncation makes each input replace the previous one at the same path; a file that cannot be
    // opened also leaves the stream not good, so check aborts.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    check(out.good(), "cannot write the scratch file");
    return path;
}

// Traced: "x\r\r\n" gives the one line "x\r"; a text ending in a line feed adds no empty last
// line; an empty text gives no lines.
std::vector<std::string> referenceLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (lf != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    }
    return lines;
}

} // namespace kel::fuzz
