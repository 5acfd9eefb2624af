// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/CheckpointSchedule.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

using Clock = CheckpointSchedule::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(CheckpointSchedule, TheFirstSaveComesAfterTheInterval) {
    const Clock::time_point start{};
    const CheckpointSchedule schedule(seconds(30), start);
    EXPECT_FALSE(schedule.due(start + seconds(29)));
    EXPECT_TRUE(schedule.due(start + seconds(30)));
    EXPECT_TRUE(CheckpointSchedule(seconds(0), start).due(start));
}

// A run that polls the schedule every 100 ms while its state, and with it
// the time a save takes, grows: whenever a save begins, the saves before it
// have taken under 2% of the time so far, and saves stay as frequent as the
// interval allows while they are short.
TEST(CheckpointSchedule, SavesTakeAtMostTwoPercentOfTheRunHoweverLargeTheState) {
    struct Case {
        const char* name;
        Clock::duration interval;
        Clock::duration savePerHour; // how much longer a save takes for each hour run
        int expectedSavesAtLeast;
    };
    const Case cases[] = {
        {"small state, 30 s interval", seconds(30), milliseconds(10), 230},
        {"large state, 30 s interval", seconds(30), seconds(20), 15},
        {"small state, as often as allowed", seconds(0), milliseconds(10), 1000},
        {"huge state, as often as allowed", seconds(0), seconds(300), 6},
    };
    for (const Case& c : cases) {
        const Clock::time_point start{};
        CheckpointSchedule schedule(c.interval, start);
        Clock::time_point now = start;
        Clock::duration saving{};
        int saves = 0;
        while (now < start + std::chrono::hours(2)) {
            now += milliseconds(100);
            if (!schedule.due(now))
                continue;
            const Clock::time_point began = now;
            EXPECT_LE(saving * 50, began - start) << c.name << ", save " << saves;
            const double hoursRun =
                std::chrono::duration<double, std::ratio<3600>>(now - start).count();
            now += milliseconds(1) +
                   std::chrono::duration_cast<Clock::duration>(c.savePerHour * hoursRun);
            schedule.saved(began, now);
            saving += now - began;
            ++saves;
        }
        EXPECT_GE(saves, c.expectedSavesAtLeast) << c.name;
    }
}

} // namespace
} // namespace kel
