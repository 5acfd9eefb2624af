// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kel {

class FilterSession;

// One edit of the filter window's queue, applied alike to the engine's
// queue and to the window's copy of it. Numbered in the order made.
struct QueueChange {
    enum class Kind { Add, Remove, Clear };

    Kind kind = Kind::Add;
    std::vector<std::string> paths;
    std::uint64_t number = 0;

    void applyTo(FilterSession& session) const;
    // The same edit on a plain list of unique paths.
    void applyTo(std::vector<std::string>& entries) const;
};

} // namespace kel
