// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/ComparisonRun.h"

namespace kel {

namespace {
// Lines sorted between two looks at the stop flag and the clock.
constexpr std::size_t kLinesBetweenClockReads = 4096;
} // namespace

ComparisonRun::ComparisonRun(ListComparison& comparison, CompareParams params)
    : m_comparison(comparison), m_params(std::move(params)) {}

// The pointers and sizes are read at this moment, so another thread can show the rows below these
// sizes while the run goes on appending.
CompareBatch ComparisonRun::batch() const {
    CompareBatch b;
    b.newLines = m_comparison.newLines();
    b.newSize = b.newLines->size();
    b.linesInB = m_comparison.linesInB();
    b.foundSize = m_comparison.linesInBCount();
    return b;
}

CompareResult ComparisonRun::run(const std::atomic<bool>& stop, const Progress& progress) {
    using Clock = std::chrono::steady_clock;
    using Outcome = CompareResult::Outcome;
    CompareResult result;
    switch (m_comparison.start(m_params.pathA, m_params.pathB, m_params.keepLinesInB, m_params.keys,
                               m_params.mapFiles)) {
    // Neither early return reaches the loop, and only an unreadable start copies the comparison's
    // status into the result.
    case ListComparison::Start::MissingFile:
        result.outcome = Outcome::MissingFile;
        result.last = batch();
        return result;
    case ListComparison::Start::Unreadable:
        result.outcome = Outcome::Unreadable;
        result.status = m_comparison.status();
        result.last = batch();
        return result;
    case ListComparison::Start::Started:
        break;
    }
    if (progress)
        progress(batch());

    auto lastReport = Clock::now();
    for (;;) {
        if (stop.load()) {
            m_comparison.stop();
            result.outcome = Outcome::Stopped;
            break;
        }
        // Each turn sorts at most 4096 lines, so a set stop flag is seen within 4096 more lines. A
        // zero count means A is done, and the status then tells a full read from a failed one.
        if (m_comparison.sortNextLines(kLinesBetweenClockReads) == 0) {
            result.status = m_comparison.status();
            result.outcome = result.status ? Outcome::Completed : Outcome::ReadFailed;
            break;
        }
        if (progress) {
            // The clock is read only once per turn, so a report can come up to one turn's work
            // later than reportEvery.
            if (Clock::now() - lastReport >= m_params.reportEvery) {
                progress(batch());
                lastReport = Clock::now();
            }
        }
    }
    result.last = batch();
    return result;
}

} // namespace kel
