// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kel {

// The counters of a filter run; a start or stop of the window zeroes them.
struct FilterCounters {
    std::uint64_t invalidCount = 0;    // lines without "@"
    std::uint64_t duplicateCount = 0;  // lines already in the found list
    std::uint64_t unreadableCount = 0; // files that exist but could not be read
};

} // namespace kel
