// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/FolderLister.h"

#include "base/AddressChars.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace kel {

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const auto cmp = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(AddressChars::lower(x)) <=>
                   static_cast<unsigned char>(AddressChars::lower(y));
        });
    return cmp != 0 ? cmp < 0 : a < b;
}

namespace {

enum class Kind { Folder, File, Other };

Kind kindOf(DIR* dir, const dirent* entry) {
    switch (entry->d_type) {
    case DT_DIR:
        return Kind::Folder;
    case DT_REG:
        return Kind::File;
    case DT_LNK:
    case DT_UNKNOWN: {
        // A link counts as a file when it leads to one; links to folders
        // are never walked.
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0)
            return Kind::Other;
        if (S_ISREG(st.st_mode))
            return Kind::File;
        if (S_ISDIR(st.st_mode) && entry->d_type == DT_UNKNOWN &&
            ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode))
            return Kind::Folder;
        return Kind::Other;
    }
    default:
        return Kind::Other;
    }
}

// opendir() refuses a path of PATH_MAX bytes or more. Such a folder is
// opened a piece below PATH_MAX at a time, each relative to the one before,
// so that its files are queued: they count as unreadable when opened by
// their names fails.
DIR* openFolder(const std::string& folder) {
    if (folder.size() < PATH_MAX)
        return ::opendir(folder.c_str());
    int fd = AT_FDCWD;
    std::string_view rest = folder;
    for (;;) {
        // Only the first piece may name the root.
        while (fd != AT_FDCWD && rest.starts_with('/'))
            rest.remove_prefix(1);
        if (rest.empty())
            break;
        std::size_t cut = rest.size();
        if (cut >= PATH_MAX)
            cut = rest.rfind('/', PATH_MAX - 1);
        errno = ENAMETOOLONG;
        const int next = cut == std::string_view::npos || cut == 0
                             ? -1
                             : ::openat(fd, std::string(rest.substr(0, cut)).c_str(),
                                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int err = errno;
        if (fd != AT_FDCWD)
            ::close(fd);
        if (next < 0) {
            errno = err;
            return nullptr;
        }
        fd = next;
        rest.remove_prefix(std::min(rest.size(), cut + 1));
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int err = errno;
        ::close(fd);
        errno = err;
    }
    return dir;
}

// A folder that is gone, or is no folder now, was never there to be read.
bool isMissing(int err) {
    return err == ENOENT || err == ENOTDIR;
}

} // namespace

FolderListing listFolder(const std::string& folder, const FilePattern& pattern,
                         const ExcludedNames& excluded) {
    FolderListing listing;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(openFolder(folder), ::closedir);
    if (!dir) {
        if (!isMissing(errno))
            listing.failure = std::string("cannot open folder: ") + std::strerror(errno);
        return listing;
    }
    std::vector<std::string> folders, files;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0)
                listing.failure = std::string("cannot read folder: ") + std::strerror(errno);
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        switch (kindOf(dir.get(), entry)) {
        case Kind::Folder:
            if (!excluded.matches(name))
                folders.push_back(name);
            break;
        case Kind::File:
            if (name.front() != '.' && pattern.matches(name) && !excluded.matches(name))
                files.push_back(name);
            break;
        case Kind::Other:
            break;
        }
    }
    std::sort(folders.begin(), folders.end(), lessIgnoringCase);
    std::sort(files.begin(), files.end(), lessIgnoringCase);
    const std::string base = folder.ends_with('/') ? folder : folder + '/';
    std::vector<std::string>& entries = listing.entries;
    entries.reserve(folders.size() + files.size());
    for (const std::string& name : folders)
        entries.push_back(base + name + '/');
    for (const std::string& name : files)
        entries.push_back(base + name);
    return listing;
}

} // namespace kel
