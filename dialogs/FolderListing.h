// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace kel {

struct FolderEntry {
    std::string name; // the name's own bytes
    bool isFolder = false;
};

struct FolderListing {
    std::vector<FolderEntry> entries; // in the order the system lists them
    int error = 0;                    // errno when the folder could not be read
};

// The folders and files in a folder; "." and "..", FIFOs, devices, sockets
// and links to nothing are left out. Kinds come from the listing, or from
// stat where it does not say or names a link: nothing is ever opened, so a
// FIFO or a device cannot block.
FolderListing listFolder(const std::string& folder);

// Whether path names a folder (following links).
bool isFolderPath(const std::string& path);
// Whether anything at all is at path, a link to nothing included.
bool pathExists(const std::string& path);

} // namespace kel
