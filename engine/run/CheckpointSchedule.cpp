// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/CheckpointSchedule.h"

#include <algorithm>

namespace kel {

CheckpointSchedule::CheckpointSchedule(Clock::duration interval, Clock::time_point start)
    : m_interval(interval), m_next(start + interval) {}

void CheckpointSchedule::saved(Clock::time_point began, Clock::time_point ended) {
    // The wait after each save is the interval or 50 times the save's length: a 2 s save with a 30
    // s interval waits 100 s.
    m_next = ended + std::max(m_interval, (ended - began) * kGapPerSaveTime);
}

} // namespace kel
