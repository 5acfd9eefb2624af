// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace kel {

// How far the reading of one file has got: the reading threads add to it,
// another thread may look at it at any time.
struct ReadProgress {
    std::atomic<std::uint64_t> bytes{0}; // of the file on disk, a container's included
    std::atomic<std::uint64_t> size{0};  // 0: not known
    // When set, called on the reading thread after each read (a test slows
    // a reading down with it).
    std::function<void(const ReadProgress&)> afterRead;

    void add(std::uint64_t n) {
        bytes.fetch_add(n, std::memory_order_relaxed);
        if (afterRead)
            afterRead(*this);
    }
    void restart() {
        bytes.store(0, std::memory_order_relaxed);
        size.store(0, std::memory_order_relaxed);
    }
};

} // namespace kel
