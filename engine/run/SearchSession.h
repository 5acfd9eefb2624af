// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocumentReaders.h"
#include "run/EntryWork.h"
#include "run/SearchCounters.h"
#include "scan/ResultFilters.h"
#include "tables/SearchState.h"
#include "text/FilePlace.h"
#include "walk/ExcludedNames.h"
#include "walk/FilePattern.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// One search over the queue: starting, one step per entry, folder
// expansion, the scanner's bookkeeping and the end of a run. The window and
// the command-line tool are two hosts of this object.
class SearchSession {
public:
    using Clock = std::function<SearchCounters::TimePoint()>;
    // Local copies of the wanted cached files, for an extension list; the
    // listing may end early when the flag is set, and never removes the
    // copies it is told are still queued.
    using CacheLister = std::function<std::vector<std::string>(
        std::string_view extensions, const std::atomic<bool>* cancel,
        const std::vector<std::string>& stillQueued)>;

    // Called between the parts of a long merge into the result list;
    // returning false abandons the entry being merged.
    using MergeYield = std::function<bool()>;

    enum class StartResult { Started, NoExtensions, EmptyQueue };

    // What the status line says, as values, for a host that words it in
    // another language: searching an entry, or completed, or completed
    // after a stop inside an entry that stays queued.
    struct Status {
        enum class Kind { None, Searching, Completed, StoppedInside };
        Kind kind = Kind::None;
        std::string entry; // whole: the host shortens it to its line
    };

    explicit SearchSession(SearchState state = {}, Clock clock = {}, CacheLister cacheLister = {});

    // Begins or resumes a run; clears nothing. A host that feeds lines of
    // its own (scanLine) may start with an empty queue.
    StartResult start(bool queueMayBeEmpty = false);
    // One step: works on the head of the queue; ends the run when it is empty.
    void step();
    // Ends the run, whether it completed or was stopped.
    void finish();
    // Updates the elapsed time while running.
    void updateElapsed();
    // Scans one line and records what it finds, as found in source.
    void scanLine(std::string_view line, std::string_view source = {});

    bool isRunning() const { return m_running; }
    // Resume is offered when the queue holds entries and something was
    // done: the processed list or the results hold entries, or part of the
    // head was read.
    bool canResume() const;

    const SearchState& state() const { return m_state; }
    // For the queue commands and the option boxes, while no search runs.
    SearchState& state() { return m_state; }
    const SearchCounters& counters() const { return m_counters; }
    const std::string& statusLine() const { return m_statusLine; }
    const Status& status() const { return m_status; }
    const FilePattern& pattern() const { return m_pattern; }
    // "path: what was left unread" for the containers and folders of this run.
    const std::vector<std::string>& notes() const { return m_notes; }
    // Entries taken from the head of the queue since the session was made;
    // lets a view tell removed rows from appended ones.
    std::uint64_t queuePops() const { return m_queuePops; }

    // The work for one entry, safe to call from other threads during a run:
    // it reads only the options fixed at the start. Reading stops early
    // when cancel is set; such work must not be applied.
    // progress, when given, follows the reading of a file.
    // place, when given, is where this run's walk saw the entry.
    EntryWork prepare(const std::string& entry, const std::atomic<bool>* cancel = nullptr,
                      ReadProgress* progress = nullptr, const FilePlace* place = nullptr) const;
    // Where this run's walk saw the entry at that index of the queue, its
    // folder still held open; no folder when it was not listed in this run
    // (queued by hand, restored from a saved state, or its folder not held),
    // and then it is opened by its path.
    FilePlace placeOf(std::size_t queueIndex) const;
    // Applies the work prepared for the head of the queue and removes it.
    // Returns false when the merge yield (yield, when given, instead of the
    // session's own) abandoned it, or when the work is a read cut short: the
    // entry then stays at the head, unrecorded, and what it added so far
    // stays in the results. A later run (a resume) that reads the entry
    // again merges only the finds and occurrences the stop left out, so that
    // nothing is counted twice.
    // What it does not keep stays in work, for the caller to free.
    bool applyHead(EntryWork&& work, const MergeYield& yield = {});
    // Grows the result list's index, once, for the finds the work may add:
    // what applyHead would otherwise do in the middle of a merge. It touches
    // only the index, which no reader of the lists uses, so a run calls it
    // before it takes the gate.
    void makeRoomFor(const EntryWork& work);
    void setMergeYield(MergeYield yield) { m_mergeYield = std::move(yield); }

    static std::string statusFor(std::string_view entry);
    // Threads one large file may be scanned with (1 by default).
    void setFileParallelism(unsigned threads) { m_fileParallelism = std::max(1U, threads); }
    // Names the folder listings of the following runs leave out.
    void setExcludedNames(ExcludedNames names) { m_excluded = std::move(names); }

private:
    bool applyFileScan(FileScanResult&& scan, std::string_view path, const MergeYield& yield);
    bool mergeFinds(FindList& finds, FindCounts& counts, std::string_view path,
                    const MergeYield& yield, bool cut);
    std::size_t alreadyMerged(const FindList& finds, const FindCounts& counts,
                              std::string_view path) const;
    void appendToQueue(std::vector<std::string>&& entries);
    void holdListedFolder(EntryWork& work);
    void updateQueueCounters();
    void showSearching(std::string_view entry);
    void countElapsed();
    SearchCounters::TimePoint now() const;

    SearchState m_state;
    SearchCounters m_counters;
    std::string m_statusLine;
    Status m_status;
    // Fixed at the start for the workers, whatever the option boxes hold.
    std::string m_runExtensions;
    // Cache copies in the queue at the start, which a listing must keep.
    std::vector<std::string> m_queuedCopies;
    FilePattern m_pattern;
    ExcludedNames m_excluded;
    ResultFilters m_filters;
    document::DocumentReaders m_readers{""};
    std::vector<std::string> m_notes;
    Clock m_clock;
    CacheLister m_cacheLister;
    unsigned m_fileParallelism = 1;
    MergeYield m_mergeYield;
    std::uint64_t m_queuePops = 0;
    std::string m_abandonedEntry; // the head a stop left half-merged, in this run
    // How far that merge got, kept across runs: the first `merged` finds of
    // `entry`, which `print` sums up, with the occurrences of each that were
    // counted: all of them (whole) or, for a read cut short, `counted`.
    struct HalfMerge {
        std::string entry;
        std::size_t merged = 0;
        std::uint64_t print = 0;
        bool whole = true;
        std::vector<std::uint64_t> counted;
    };
    std::optional<HalfMerge> m_halfMerge;
    // The entries this run's walk queued from folders it holds open, by the
    // place of the first in all entries ever queued (queue pops + index).
    struct ListedEntries {
        std::uint64_t first = 0;
        std::string folderPath; // ends with "/"
        std::shared_ptr<const OpenFolder> folder;
        std::vector<bool> plain;
    };
    std::deque<ListedEntries> m_listed;
    bool m_running = false;
};

} // namespace kel
