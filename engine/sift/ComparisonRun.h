// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/EntryList.h"
#include "sift/ListComparison.h"
#include "text/IoStatus.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace kel {

struct CompareParams {
    std::string pathA;
    std::string pathB;
    std::chrono::milliseconds reportEvery{100};
    bool keepLinesInB = true; // else A's lines in B are only counted
    LineKeys keys{};
    bool mapFiles = false; // see ListComparison::start
};

// The two lists as a display shows them; rows below the sizes can be read
// from any thread while the run goes on. New list objects mean a new start.
struct CompareBatch {
    std::shared_ptr<const EntryList> newLines; // A's lines not in B
    std::size_t newSize = 0;
    std::shared_ptr<const EntryList> linesInB; // A's lines in B
    std::size_t foundSize = 0;
};

struct CompareResult {
    enum class Outcome {
        Completed,   // A read to its end
        Stopped,     // the lists hold what was sorted until then
        MissingFile, // kPleaseEnterFile; the lists were not touched
        Unreadable,  // A or B could not be read from its start; see status
        ReadFailed,  // A failed part way, the lists hold what came before; see status
    };
    Outcome outcome = Outcome::Completed;
    IoStatus status;
    CompareBatch last;
};

// Starts a comparison and works it to its end on the calling thread, with
// exactly the outcome of the one-line-per-tick run. Meanwhile other threads
// take the lists from the batches, not from the comparison.
class ComparisonRun {
public:
    using Progress = std::function<void(const CompareBatch&)>;

    ComparisonRun(ListComparison& comparison, CompareParams params);

    // stop is tested every few thousand lines. progress is called on this thread once
    // the lists were emptied by the start, then at most once per reportEvery.
    CompareResult run(const std::atomic<bool>& stop, const Progress& progress = {});

private:
    CompareBatch batch() const;

    ListComparison& m_comparison;
    CompareParams m_params;
};

} // namespace kel
