// SPDX-License-Identifier: GPL-3.0-or-later
#include "MergeMode.h"

#include "ExitCode.h"
#include "MailscanExit.h"
#include "MailscanOutput.h"
#include "MailscanReport.h"
#include "files/ResultCsvReader.h"
#include "scan/ResultFilters.h"
#include "tables/FindList.h"
#include "tables/SearchState.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <ostream>
#include <thread>

using namespace kel;

namespace {

// A block of a part's rows made ready for the result list: the addresses
// that pass the filters with their hashes and counts, in runs that share a
// first file.
struct RowBatch {
    // end is one past the run's last row in finds and counts; a run begins where the previous run
    // ended.
    struct Run {
        std::size_t end = 0;
        bool hasSource = false;
        std::string firstFile;
    };
    FindList finds;
    std::vector<std::uint64_t> counts;
    std::vector<Run> runs;
    std::uint64_t occurrences = 0;
    std::uint64_t filtered = 0;
};

RowBatch batchOf(const std::vector<ResultCsvRow>& rows, const ResultFilters& filters) {
    RowBatch batch;
    batch.counts.reserve(rows.size());
    for (const ResultCsvRow& row : rows) {
        // A row without a source counts as one occurrence, whether it is filtered or kept.
        const std::uint64_t count = row.hasSource ? row.count : 1;
        if (!filters.passes(row.address)) {
            batch.filtered += count;
            continue;
        }
        batch.occurrences += count;
        // A new run starts whenever hasSource or the first file changes: rows A(f1), B(f1), C(f2)
        // give runs ending at 2 and 3.
        if (batch.runs.empty() || batch.runs.back().hasSource != row.hasSource ||
            batch.runs.back().firstFile != row.firstFile)
            batch.runs.push_back({0, row.hasSource, std::string(row.firstFile)});
        batch.finds.append(row.address, FindList::hashOf(row.address));
        // counts gets one entry per kept row, even a sourceless one, so its indices match finds.
        batch.counts.push_back(row.count);
        batch.runs.back().end = batch.counts.size();
    }
    return batch;
}

// Batches handed from the thread that reads the parts to the one that
// merges them; a few at most wait, so memory stays bounded.
class BatchQueue {
public:
    void push(RowBatch batch) {
        std::unique_lock lock(m_mutex);
        // The reader blocks here while kWaiting batches are queued.
        m_room.wait(lock, [&] { return m_batches.size() < kWaiting; });
        m_batches.push_back(std::move(batch));
        m_ready.notify_one();
    }
    void close() {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        // The merging thread is the only one that pops, so a single wake is enough.
        m_ready.notify_one();
    }
    // None once closed and drained.
    std::optional<RowBatch> pop() {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return !m_batches.empty() || m_closed; });
        // Queued batches still come out after close; none is returned only once the queue is
        // closed and empty.
        if (m_batches.empty())
            return std::nullopt;
        RowBatch batch = std::move(m_batches.front());
        m_batches.pop_front();
        // Wakes the reader if it is waiting for room.
        m_room.notify_one();
        return batch;
    }

private:
    static constexpr std::size_t kWaiting = 4;
    std::mutex m_mutex;
    std::condition_variable m_ready, m_room;
    std::deque<RowBatch> m_batches;
    bool m_closed = false;
};

// Takes the parts' rows into one result list and its sources as the
// search takes each file's finds, a run of rows from one first file at a
// time.
class PartMerge {
public:
    void add(RowBatch& batch) {
        m_occurrences += batch.occurrences;
        m_filtered += batch.filtered;
        std::size_t begin = 0;
        for (const RowBatch::Run& run : batch.runs) {
            const std::size_t before = m_state.results.size();
            // Only runs with a source are recorded: the positions filled by the append, the run's
            // counts and the list size before the append go to sources.record.
            m_state.results.appendAndRelease(batch.finds, begin, run.end, &m_positions);
            if (run.hasSource) {
                m_runCounts.assign(batch.counts.begin() + static_cast<std::ptrdiff_t>(begin),
                                   batch.counts.begin() + static_cast<std::ptrdiff_t>(run.end));
                m_state.sources.record(m_positions, m_runCounts, before, run.firstFile);
            }
            begin = run.end;
        }
    }

    SearchState& state() { return m_state; }
    void printSummary(std::ostream& err) const {
        // Duplicates are occurrences minus distinct addresses: 5 occurrences of 3 addresses give
        // 2.
        const std::size_t found = m_state.results.size();
        err << "Emails found: " << found << "\n"
            << "Duplicates: " << m_occurrences - found << "\n"
            << "Filtered: " << m_filtered << "\n";
    }

private:
    SearchState m_state;
    std::vector<std::uint64_t> m_runCounts;
    IndexedList::Positions m_positions;
    std::uint64_t m_occurrences = 0;
    std::uint64_t m_filtered = 0;
};

ResultFilters filtersOf(const MailscanOptions& options) {
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = options.filters[i].value_or("");
    return ResultFilters(texts);
}

} // namespace

int runMergeMode(const MailscanOptions& options, std::ostream& out, std::ostream& err,
                 const std::atomic<bool>& stop) {
    // One thread reads, filters and hashes the rows while this one merges.
    BatchQueue queue;
    std::vector<std::string> unreadable;
    // Only the reader writes unreadable; this thread reads it after join, which orders the two.
    std::thread reader([&] {
        const ResultFilters filters = filtersOf(options);
        for (const std::string& part : options.routes) {
            const IoStatus read = ResultCsvReader::read(
                part,
                [&](const std::vector<ResultCsvRow>& rows) { queue.push(batchOf(rows, filters)); },
                &stop);
            if (!read)
                unreadable.push_back(read.message);
        }
        // close runs even after failed parts, so the pop loop below always ends.
        queue.close();
    });
    PartMerge merge;
    while (std::optional<RowBatch> batch = queue.pop())
        merge.add(*batch);
    // join comes before unreadable is read.
    reader.join();

    MailscanOutcome outcome;
    for (const std::string& message : unreadable)
        mailscanTool().complain(err, message);
    outcome.readFailed = !unreadable.empty();
    outcome.interrupted = stop.load();
    if (outcome.interrupted)
        mailscanTool().complain(err, "interrupted");
    // The output is never opened in these cases, so an existing -o file stays as it was.
    if (outcome.interrupted || outcome.readFailed)
        return exitCodeFor(outcome);
    MailscanOutput output(options, out, stop);
    // finish runs only after open succeeds, because || short-circuits.
    outcome.writeFailed = !output.open(err) || !output.finish(merge.state(), err);
    outcome.interrupted = output.stopped();
    outcome.readerGone = output.readerGone();
    if (outcome.interrupted)
        mailscanTool().complain(err, "interrupted");
    // No summary when --quiet is set or the reader of the output went away.
    if (!options.quiet && !outcome.readerGone)
        merge.printSummary(err);
    return exitCodeFor(outcome);
}
