// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kel::test {

// Whether the writer process's write that replaces target has reached a
// part (0 to 1) of the whole new file's size: a file beside target has
// grown to it (a named temporary being written, or an unnamed one that
// the writer holds open in target's folder), or target itself has left its
// old size and reached it. Target's folder should hold nothing else.
bool writeReached(const std::string& target, std::uintmax_t oldSize, std::uintmax_t wholeSize,
                  double part, pid_t writer);

// How large the largest file without a name (O_TMPFILE) is that the
// writer process holds open in folder; nullopt when it holds none.
std::optional<std::uintmax_t> unnamedFileIn(const std::string& folder, pid_t writer);

// The names in a folder.
std::set<std::string> namesIn(const std::string& folder);

// Empty when after is the old file or the whole new one; otherwise says
// what it is instead, for a test's failure message.
std::string neitherOldNorWhole(const std::string& after, const std::string& old,
                               const std::string& whole);

struct KilledWrites {
    int wholeExit = -1;    // the exit code of the uninterrupted run
    std::string whole;     // what it wrote
    int killedWriting = 0; // runs killed once their write had begun
    // Names left beside target by the killed runs (partial files).
    std::set<std::string> leftBeside;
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
