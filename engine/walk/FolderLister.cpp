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

enum class Kind { Folder, File, LinkedFile, Other };

Kind kindOf(int dir, const char* name, unsigned char type) {
    switch (type) {
    case DT_DIR:
        return Kind::Folder;
    case DT_REG:
        return Kind::File;
    case DT_LNK:
    case DT_UNKNOWN: {
        // A link counts as a file when it leads to one; links to folders
        // are never walked.
        struct stat st {};
        if (::fstatat(dir, name, &st, 0) != 0)
            return Kind::Other;
        if (S_ISREG(st.st_mode))
            return type == DT_UNKNOWN && ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                           S_ISREG(st.st_mode)
                       ? Kind::File
                       : Kind::LinkedFile;
        if (S_ISDIR(st.st_mode) && type == DT_UNKNOWN &&
            ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            return Kind::Folder;
        return Kind::Other;
    }
    default:
        return Kind::Other;
    }
}

// open() refuses a path of PATH_MAX bytes or more. Such a folder is opened
// a piece below PATH_MAX at a time, each relative to the one before, so that
// its files are queued: they count as unreadable when opened by their names
// fails.
int openFolder(const std::string& folder) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (folder.size() < PATH_MAX)
        return ::open(folder.c_str(), kFlags);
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
                             : ::openat(fd, std::string(rest.substr(0, cut)).c_str(), kFlags);
        const int err = errno;
        if (fd != AT_FDCWD)
            ::close(fd);
        if (next < 0) {
            errno = err;
            return -1;
        }
        fd = next;
        rest.remove_prefix(std::min(rest.size(), cut + 1));
    }
    return fd;
}

// A folder that is gone, or is no folder now, was never there to be read.
bool isMissing(int err) {
    return err == ENOENT || err == ENOTDIR;
}

// The folder in the one above it, as that was listed.
int openFolderIn(const std::string& folder, const FilePlace& place) {
    std::string_view name = folder;
    while (name.ends_with('/'))
        name.remove_suffix(1);
    name.remove_prefix(name.rfind('/') + 1);
    const int fd = ::openat(place.folder->fd(), std::string(name).c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    // A folder that has become a link is no folder of the walk.
    if (fd < 0 && errno == ELOOP)
        errno = ENOTDIR;
    return fd;
}

} // namespace

FolderListing listFolder(const std::string& folder, const FilePattern& pattern,
                         const ExcludedNames& excluded, const FilePlace* place) {
    FolderListing listing;
    const int fd = place != nullptr && place->folder && folder.size() < PATH_MAX
                       ? openFolderIn(folder, *place)
                       : openFolder(folder);
    if (fd < 0) {
        if (!isMissing(errno))
            listing.failure = std::string("cannot open folder: ") + std::strerror(errno);
        return listing;
    }
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, bool>> files;
    alignas(dirent64) char buf[32 * 1024];
    for (;;) {
        const ssize_t n = ::getdents64(fd, buf, sizeof buf);
        if (n <= 0) {
            if (n < 0)
                listing.failure = std::string("cannot read folder: ") + std::strerror(errno);
            break;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buf + at);
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const Kind kind = kindOf(fd, entry->d_name, entry->d_type);
            switch (kind) {
            case Kind::Folder:
                if (!excluded.matches(entry->d_name))
                    folders.emplace_back(name);
                break;
            case Kind::File:
            case Kind::LinkedFile:
                if (name.front() != '.' && pattern.matches(name) &&
                    !excluded.matches(entry->d_name))
                    files.emplace_back(name, kind == Kind::File);
                break;
            case Kind::Other:
                break;
            }
        }
    }
    std::sort(folders.begin(), folders.end(), lessIgnoringCase);
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return lessIgnoringCase(a.first, b.first); });
    const std::string base = folder.ends_with('/') ? folder : folder + '/';
    std::vector<std::string>& entries = listing.entries;
    entries.reserve(folders.size() + files.size());
    for (const std::string& name : folders)
        entries.push_back(base + name + '/');
    listing.plainFiles.reserve(files.size());
    for (const auto& [name, plain] : files) {
        entries.push_back(base + name);
        listing.plainFiles.push_back(plain);
    }
    // Files with paths too long to open count as unreadable, as they do
    // when queued by hand.
    if (!entries.empty() && folder.size() < PATH_MAX)
        listing.folder = OpenFolder::keep(fd);
    if (!listing.folder)
        ::close(fd);
    return listing;
}

} // namespace kel
