// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace kel {

// The counters and times the window shows beside the lists.
struct SearchCounters {
    using TimePoint = std::chrono::system_clock::time_point;

    bool shown = false;         // blank until the first search of this program run
    std::int64_t total = 0;     // queue plus processed files
    std::int64_t processed = 0; // processed files, as of the last file read
    std::int64_t queued = 0;
    std::int64_t found = 0;      // addresses in the result list
    std::int64_t duplicates = 0; // finds already in the list
    std::int64_t filtered = 0;   // finds dropped by the result filters
    std::int64_t unreadable = 0; // files that exist but could not be read
    std::uint64_t bytesRead = 0;
    TimePoint started{};
    TimePoint lastChange{};                     // last start or end
    std::string elapsed;                        // "0 Second" at the start, then "N Seconds"
    std::optional<std::int64_t> elapsedSeconds; // the N, none at the start
};

} // namespace kel
