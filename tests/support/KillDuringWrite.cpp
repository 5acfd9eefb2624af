// SPDX-License-Identifier: GPL-3.0-or-later
#include "KillDuringWrite.h"

#include "ChildProcess.h"
#include "TempTree.h"

#include <chrono>
#include <filesystem>
#include <random>

namespace kel::test {

std::string neitherOldNorWhole(const std::string& after, const std::string& old,
                               const std::string& whole) {
    if (after == old || after == whole)
        return {};
    return std::to_string(after.size()) + " bytes, neither the old " + std::to_string(old.size()) +
           " nor the whole " + std::to_string(whole.size());
}

bool writeReached(const std::string& target, std::uintmax_t oldSize, std::uintmax_t wholeSize,
                  double part) {
    const std::filesystem::path file(target);
    std::error_code listing;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), listing)) {
        std::error_code gone;
        const std::uintmax_t size = std::filesystem::file_size(entry.path(), gone);
        if (gone)
            continue;
        const bool reached = static_cast<double>(size) >= part * static_cast<double>(wholeSize);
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
    reset();
    const std::uintmax_t oldSize = TempTree::read(target).size();
    const auto started = Clock::now();
    {
        ChildProcess whole(program, args);
        result.wholeExit = whole.wait();
    }
    const Clock::duration runTime = Clock::now() - started;
    result.whole = TempTree::read(target);

    std::mt19937 random(17);
    for (int run = 0; run < runs; ++run) {
        reset();
        ChildProcess child(program, args);
        if (run % 2 == 0) {
            const double part = (run / 2 % 4) / 4.0;
            result.killedWriting += child.killWhen(
                [&] { return writeReached(target, oldSize, result.whole.size(), part); });
        } else {
            const auto until =
                Clock::now() +
                std::chrono::duration_cast<Clock::duration>(
                    std::uniform_real_distribution<double>(0.0, 1.1)(random) * runTime);
            child.killWhen([&] { return Clock::now() >= until; });
        }
        afterKill(result.whole, run);
    }
    return result;
}

} // namespace kel::test
