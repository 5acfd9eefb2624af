// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/FileScan.h"

#include <memory>
#include <string>
#include <vector>

namespace kel {

class OpenFolder;

// The outcome of working on one queue entry, prepared on any thread and
// applied to the search in queue order.
struct EntryWork {
    enum class Kind {
        InternetCache, // listed when applied
        Folder,        // children: the listing
        File,          // scan: what reading it gave
        KnownFile      // already processed when it was prepared: not read
    };
    Kind kind = Kind::KnownFile;
    std::vector<std::string> children;
    // A folder that could not be opened or read to its end: why.
    std::string failure;
    // The folder as listed, held open for its children, and for each file
    // (the last children) whether it was the file itself, not a link to one.
    std::shared_ptr<const OpenFolder> folder;
    std::vector<bool> plainFiles;
    FileScanResult scan;
};

} // namespace kel
