// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/FilterRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kel {

// A filter run's progress as the window takes it in.
struct FilterSnapshot {
    FilterBatch batch;
    // The engine's queue, when it may have changed since the last snapshot.
    std::optional<std::vector<std::string>> queue;
    // The number of the last queue change the run had applied by then.
    std::uint64_t appliedChange = 0;
};

} // namespace kel
