// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempTree.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kel::test {

// mkdtemp fills in the XXXXXX in pattern's own buffer and creates the folder. Failure throws, so a
// TempTree never exists without its folder.
TempTree::TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
}

TempTree::~TempTree() {
    // The error_code overload keeps remove_all from throwing in a destructor; whatever cannot be
    // removed is left behind silently.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::string TempTree::path(const std::string& relative) const {
    return (m_root / relative).string();
}

std::string TempTree::write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path p = m_root / relative;
    // create_directories on the parent makes every missing folder, so write("a/b/c.txt", ...)
    // works on an empty tree. The temporary ofstream flushes and closes at the end of the
    // statement.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

std::string TempTree::mkdir(const std::string& relative) const {
    std::filesystem::create_directories(m_root / relative);
    // Unlike path(), the result ends in a slash.
    return (m_root / relative).string() + "/";
}

// Static, so it reads any path, inside the tree or not. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string TempTree::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace kel::test
