// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kel::test {

// Whether a write that replaces target has reached a part (0 to 1) of the
// whole new file's size: a file beside target has grown to it (the
// temporary being written), or target itself has left its old size and
// reached it. Target's folder should hold nothing else.
bool writeReached(const std::string& target, std::uintmax_t oldSize, std::uintmax_t wholeSize,
                  double part);

// Empty when after is the old file or the whole new one; otherwise says
// what it is instead, for a test's failure message.
std::string neitherOldNorWhole(const std::string& after, const std::string& old,
                               const std::string& whole);

struct KilledWrites {
    int wholeExit = -1;    // the exit code of the uninterrupted run
    std::string whole;     // what it wrote
    int killedWriting = 0; // runs killed once their write had begun
};

// Runs a program that replaces target once to its end, then `runs` more
// times, each killed with SIGKILL part-way: every other run once its write
// has reached 0, 1/4, 1/2 or 3/4 of the whole file, the others at random
// moments of the uninterrupted run's time. reset() puts the old target back
// before every run (and removes what earlier runs left beside it);
// afterKill(whole, run) judges the target after each run, killed or not.
KilledWrites
killWhileWriting(const std::string& program, const std::vector<std::string>& args,
                 const std::string& target, const std::function<void()>& reset,
                 const std::function<void(const std::string& whole, int run)>& afterKill,
                 int runs = 16);

} // namespace kel::test
