// SPDX-License-Identifier: GPL-3.0-or-later
#include "KillDuringWrite.h"

#include "ChildProcess.h"
#include "TempTree.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>

namespace kel::test {

std::string neitherOldNorWhole(const std::string& after, const std::string& old,
                               const std::string& whole) {
    // An empty string means "fine". Otherwise it reads, for example, "10 bytes, neither the old 4
    // nor the whole 20".
    if (after == old || after == whole)
        return {};
    return std::to_string(after.size()) + " bytes, neither the old " + std::to_string(old.size()) +
           " nor the whole " + std::to_string(whole.size());
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    // The error_code form means a missing or unreadable folder gives an empty set instead of
    // throwing.
    std::error_code listing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, listing))
        names.insert(entry.path().filename().string());
    return names;
}

// /proc shows such a file as "<folder>/#<inode> (deleted)".
std::optional<std::uintmax_t> unnamedFileIn(const std::string& folder, pid_t writer) {
    // Only descriptors that link to "<folder>/#..." and end in " (deleted)" are counted, which is
    // how /proc shows an unnamed file.
    const std::string prefix = folder + "/#";
    const std::filesystem::path fds = "/proc/" + std::to_string(writer) + "/fd";
    std::optional<std::uintmax_t> largest;
    std::error_code listing;
    for (const auto& fd : std::filesystem::directory_iterator(fds, listing)) {
        std::error_code gone;
        // A descriptor closed during the listing sets gone and is skipped.
        const std::string link = std::filesystem::read_symlink(fd.path(), gone).string();
        if (gone || !link.starts_with(prefix) || !link.ends_with(" (deleted)"))
            continue;
        // file_size on the /proc descriptor link measures the open file itself, even though it has
        // no name.
        const std::uintmax_t size = std::filesystem::file_size(fd.path(), gone);
        if (!gone)
            largest = std::max(largest.value_or(0), size);
    }
    return largest;
}

bool writeReached(const std::string& target, std::uintmax_t oldSize, std::uintmax_t wholeSize,
                  double part, pid_t writer) {
    const std::filesystem::path file(target);
    // With a whole file of 4000 bytes and part 0.25, the write counts as reached at 1000 bytes.
    const double reachedAt = part * static_cast<double>(wholeSize);
    const auto unnamed = unnamedFileIn(file.parent_path().string(), writer);
    if (unnamed && static_cast<double>(*unnamed) >= reachedAt)
        return true;
    std::error_code listing;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), listing)) {
        std::error_code gone;
        const std::uintmax_t size = std::filesystem::file_size(entry.path(), gone);
        if (gone)
            continue;
        const bool reached = static_cast<double>(size) >= reachedAt;
        // Target itself counts only once its size differs from oldSize, so the untouched old file
        // never triggers. Any other file counts as soon as it reaches the mark, which for part 0
        // means as soon as it exists.
        if (entry.path() == file ? size != oldSize && reached : reached)
            return true;
    }
    return false;
}

KilledWrites
killWhileWriting(const std::string& program, const std::vector<std::string>& args,
                 const std::string& target, const std::function<void()>& reset,
                 const std::function<void(const std::string& whole, int run)>& afterKill,
                 int runs) {
    using Clock = std::chrono::steady_clock;
    KilledWrites result;
    // reset() comes first, so oldSize and the whole run both start from the old target.
    reset();
    const std::uintmax_t oldSize = TempTree::read(target).size();
    const auto started = Clock::now();
    {
        ChildProcess whole(program, args);
        // The uninterrupted run is timed, and its exit code and output become the reference for
        // the killed runs.
        result.wholeExit = whole.wait();
    }
    const Clock::duration runTime = Clock::now() - started;
    result.whole = TempTree::read(target);

    // A fixed seed gives the same sequence of random kill moments every time, though the child's
    // own timing still varies.
    std::mt19937 random(17);
    for (int run = 0; run < runs; ++run) {
        reset();
        ChildProcess child(program, args);
        if (run % 2 == 0) {
            // Even runs cycle through parts 0, 1/4, 1/2 and 3/4. For run 6, 6 / 2 % 4 = 3, which
            // gives 0.75.
            const double part = (run / 2 % 4) / 4.0;
            // killWhen returns true only when it did the killing, so the bool adds 1 for each run
            // killed mid-write.
            result.killedWriting += child.killWhen([&] {
                return writeReached(target, oldSize, result.whole.size(), part, child.pid());
            });
        } else {
            // Odd runs pick a moment between 0 and 1.1 times the uninterrupted run's time. Some
            // children therefore finish first, and killWhen returns false for them.
            const auto until =
                Clock::now() +
                std::chrono::duration_cast<Clock::duration>(
                    std::uniform_real_distribution<double>(0.0, 1.1)(random) * runTime);
            child.killWhen([&] { return Clock::now() >= until; });
        }
        // Every name other than target is collected, across all runs.
        for (const std::string& name : namesIn(std::filesystem::path(target).parent_path()))
            if (name != std::filesystem::path(target).filename())
                result.leftBeside.insert(name);
        // afterKill is called after every run, whether the child was killed or ended by itself.
        afterKill(result.whole, run);
    }
    return result;
}

} // namespace kel::test
