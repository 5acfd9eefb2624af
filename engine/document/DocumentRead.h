// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kel::document {

// What reading a container or a PDF gave, besides the text it passed on.
struct DocumentRead {
    bool readable = true;
    // Damage cut the reading short: what came before it was passed on, and a
    // note says where. The file counts as unreadable all the same.
    bool damaged = false;
    std::string error;       // why not, when unreadable
    std::uint64_t bytes = 0; // expanded bytes read (text bytes for a PDF)
    // Members left unread or cut short, and why.
    std::vector<std::string> notes;
};

} // namespace kel::document
