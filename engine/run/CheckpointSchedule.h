// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace kel {

// When a long run saves its state on the way, so that a kill or a power cut
// loses at most that much work. The first save comes after the interval;
// each later one after the interval or fifty times as long as the save
// before took, whichever is longer: however large the state grows, saving
// it takes under 2% of the run.
class CheckpointSchedule {
public:
    using Clock = std::chrono::steady_clock;

    // A zero interval: as often as the 2% allow.
    CheckpointSchedule(Clock::duration interval, Clock::time_point start);

    bool due(Clock::time_point now) const { return now >= m_next; }
    // A save that ran from began to ended.
    void saved(Clock::time_point began, Clock::time_point ended);

    // Time between saves for each unit of time a save takes.
    static constexpr int kGapPerSaveTime = 50;

private:
    Clock::duration m_interval;
    Clock::time_point m_next;
};

} // namespace kel
