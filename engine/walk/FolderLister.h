// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/FilePlace.h"
#include "text/OpenFolder.h"
#include "walk/ExcludedNames.h"
#include "walk/FilePattern.h"

#include <memory>
#include <string>
#include <vector>

namespace kel {

// What listing one folder gave.
struct FolderListing {
    std::vector<std::string> entries;
    // Empty when the folder was read to its end, or does not exist (any
    // more); otherwise why it could not be opened or read (permissions, an
    // I/O error), and entries holds what was read before that.
    std::string failure;
    // The folder as listed, held open for its entries (null when it is not
    // held: nothing listed, a path too long, too many folders held already).
    std::shared_ptr<const OpenFolder> folder;
    // One for each file, the last entries: whether it was the file itself
    // rather than a link to one.
    std::vector<bool> plainFiles;
};

// Lists one folder as the search queues it: the subfolders (each with "/"
// appended), then the matching regular files, each group sorted ignoring
// ASCII case (ties by exact bytes). Symbolic links to folders are not
// followed; hidden files (name begins with ".") are left out, hidden
// folders are walked. A folder whose path is too long for the system calls
// is listed all the same, so that its files reach the queue (and count as
// unreadable there). Folders and files whose names are excluded are left
// out as well. place, when given, is where the listing of the folder above
// saw this one: it is opened there, and not when it has become a link.
FolderListing listFolder(const std::string& folder, const FilePattern& pattern,
                         const ExcludedNames& excluded = ExcludedNames(),
                         const FilePlace* place = nullptr);

// Entry order of the listing: ASCII case ignored, ties by exact bytes.
bool lessIgnoringCase(const std::string& a, const std::string& b);

} // namespace kel
