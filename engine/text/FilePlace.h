// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/OpenFolder.h"

#include <memory>

namespace kel {

// Where a folder listing saw a file: its folder, held open, and whether the
// entry was the file itself rather than a link to one.
struct FilePlace {
    std::shared_ptr<const OpenFolder> folder;
    bool plain = false;
};

} // namespace kel
