// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FolderListing.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace kel {

namespace {

// Deleter for the unique_ptr below, so the directory stream is closed on every return path,
// including the early return when reading fails.
struct FolderCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool isDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

enum class Kind { Folder, File, Other };

// The listing's own type is used when it gives one, which needs no extra call; DT_UNKNOWN and
// links fall through to fstatat, which follows the link, so a link to a folder lists as a folder
// and a link to nothing fails the stat and becomes Other.
Kind kindOf(DIR* dir, const dirent& entry) {
    switch (entry.d_type) {
    case DT_DIR:
        return Kind::Folder;
    case DT_REG:
        return Kind::File;
    case DT_UNKNOWN:
    case DT_LNK:
        break;
    default:
        return Kind::Other;
    }
    struct stat info {};
    // The name is looked up relative to the open stream's descriptor, so it never has to be joined
    // to the folder path.
    if (::fstatat(::dirfd(dir), entry.d_name, &info, 0) != 0)
        return Kind::Other;
    return S_ISDIR(info.st_mode) ? Kind::Folder : S_ISREG(info.st_mode) ? Kind::File : Kind::Other;
}

} // namespace

FolderListing listFolder(const std::string& folder) {
    FolderListing listing;
    const std::unique_ptr<DIR, FolderCloser> dir(::opendir(folder.c_str()));
    if (!dir) {
        listing.error = errno;
        return listing;
    }
    // readdir returns null both at the end and on failure, so errno is cleared first; a non-zero
    // errno after the loop means the listing was cut short, and the entries read so far are kept.
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const Kind kind = isDot(entry->d_name) ? Kind::Other : kindOf(dir.get(), *entry);
        if (kind != Kind::Other)
            listing.entries.push_back({entry->d_name, kind == Kind::Folder});
        // fstatat in kindOf may have set errno for an entry it dropped; clearing it keeps that
        // from being taken for a readdir failure.
        errno = 0;
    }
    listing.error = errno;
    return listing;
}

bool isFolderPath(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat does not follow the link, so a link to nothing still counts here, while isFolderPath uses
// stat and follows it.
bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace kel
