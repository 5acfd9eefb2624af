// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace kel::test {

// A temporary folder for one test, removed with everything in it.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    // root + "/" + relative, as a string.
    std::string path(const std::string& relative) const;
    // Writes the bytes to root/relative, creating the folders on the way.
    std::string write(const std::string& relative, const std::string& bytes) const;
    std::string mkdir(const std::string& relative) const;
    static std::string read(const std::string& path);

private:
    std::filesystem::path m_root;
};

} // namespace kel::test
