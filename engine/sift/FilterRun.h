// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/EntryList.h"
#include "sift/FilterCounters.h"
#include "sift/FilterSession.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kel {

struct FilterParams {
    std::chrono::milliseconds reportEvery{100};
};

// The state of a run as a display shows it. Rows below the sizes can be
// read from any thread while the run goes on. A list object other than the
// one shown before means that list was emptied: show it from row 0.
struct FilterBatch {
    std::shared_ptr<const EntryList> found; // lines found
    std::size_t foundSize = 0;
    // Files processed; the paths above the previous size are the ones taken
    // from the head of the queue since the previous batch.
    std::shared_ptr<const EntryList> processed;
    std::size_t processedSize = 0;
    FilterCounters counters;
};

struct FilterResult {
    bool completed = false; // the queue ran dry; false when stopped
    FilterBatch last;
    std::string summary; // the end-of-run message, CR LF between lines
};

// Works a session's queue on the calling thread, one file at a time, with
// exactly the outcome of the one-file-per-tick run. Meanwhile other threads
// see the session only through the batches and change it only through
// post(); the run applies such requests between two files, where a command
// would fall between two ticks.
class FilterRun {
public:
    using Request = std::function<void(FilterSession&)>;
    using Progress = std::function<void(const FilterBatch&)>;

    explicit FilterRun(FilterSession& session, FilterParams params = {});

    // Runs until the queue is empty or stop is set (tested between files; a
    // file is always read whole). progress is called on this thread at most
    // once per reportEvery, also inside a large file. One run per object.
    FilterResult run(const std::atomic<bool>& stop, const Progress& progress = {});

    // Any thread. False once the run has ended: the caller then applies the
    // request to the session itself.
    bool post(Request request);

private:
    // Applies what was posted and tells whether there was anything. With
    // closeIfNone, a run with nothing pending is closed to further requests.
    bool applyPending(bool closeIfNone);
    FilterBatch batch() const;

    FilterSession& m_session;
    FilterParams m_params;
    std::mutex m_mutex;
    std::vector<Request> m_pending;
    bool m_closed = false;
};

} // namespace kel
