// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

namespace kel {

// How far the reading of the entry at the head of the queue has got.
struct HeadReading {
    std::uint64_t bytes = 0;
    std::uint64_t size = 0; // 0: not known (a stream, a file that tells none)
    std::chrono::steady_clock::duration elapsed{}; // since its reading began
};

} // namespace kel
