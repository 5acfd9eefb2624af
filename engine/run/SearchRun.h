// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "run/HeadReading.h"
#include "run/SearchSession.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kel {

class SessionGate;
class WorkerPool;

struct RunParams {
    unsigned threads = 0; // 0: one per core
    std::chrono::milliseconds reportEvery{100};
    // Entries read ahead of the head, per thread.
    std::size_t lookAheadPerThread = 64;
    // When set, held while the run changes the session, so that another
    // thread can read the session under it.
    SessionGate* gate = nullptr;
    // When set, run() saves the state on the way with it (between entries,
    // on its own thread), so that a run killed outright resumes from the
    // last save; how often: see CheckpointSchedule.
    std::function<void(const SearchState&)> checkpoint = {};
    std::chrono::milliseconds checkpointEvery{30000};
    // When set, a stop keeps what the head's reading had found when it was
    // cut short, the head staying queued (see SearchSession::applyHead).
    bool keepCutHead = false;
    // Passed on to every file's reading (see ReadProgress::afterRead).
    std::function<void(const ReadProgress&)> afterRead = {};
};

// Works a started search on worker threads. Entries near the head of the
// queue are read and scanned ahead; their outcomes are applied strictly in
// queue order, on the thread that pumps the run, so every list and counter
// ends exactly as in the one-entry-at-a-time run.
class SearchRun {
public:
    using Clock = std::chrono::steady_clock;
    using Progress = std::function<void(const SearchSession&)>;

    SearchRun(SearchSession& session, RunParams params);
    // Cancels the work in flight and joins the workers.
    ~SearchRun();
    SearchRun(const SearchRun&) = delete;
    SearchRun& operator=(const SearchRun&) = delete;

    // Applies prepared entries until the deadline passes, or the run ends,
    // or (wait false) the head's work is not ready yet. Returns whether the
    // search is still running.
    bool pump(Clock::time_point deadline, bool wait);
    // The run ends at the next pump, after the entry being applied.
    void requestStop() { m_stop = true; }
    // Abandons the work in flight: nothing more is applied, the head stays
    // queued and the run ends at once. Safe from any thread.
    void cancelWork() { m_cancel = true; }
    bool isCancelled() const { return m_cancel.load(); }
    // While the run waits for the head's reading: how far it has got.
    // Safe from any thread.
    std::optional<HeadReading> headReading() const;

    // Pumps until the queue is empty or stop is set; the run has ended
    // either way. progress is called on this thread, between entries, at
    // most once per reportEvery.
    void run(const std::atomic<bool>& stop, const Progress& progress = {});

private:
    struct Batch;
    void dispatch();
    bool waitForHead(Batch& batch, Clock::time_point deadline);
    void keepCutHead();
    void lockGate();
    void unlockGate();
    bool stopRequested() const;

    SearchSession& m_session;
    RunParams m_params;
    std::atomic<bool> m_stop{false};
    const std::atomic<bool>* m_externalStop = nullptr;
    std::atomic<bool> m_cancel{false};
    std::deque<std::unique_ptr<Batch>> m_pending;
    std::vector<std::unique_ptr<Batch>> m_spent; // applied, for a worker to free
    std::size_t m_covered = 0;                   // queue entries that pending batches stand for
    std::unique_ptr<WorkerPool> m_pool;
    // The batch whose entry `m_waitIndex` the run waits for; another thread
    // reads its progress under the mutex.
    mutable std::mutex m_waitMutex;
    const Batch* m_waitingFor = nullptr;
    std::size_t m_waitIndex = 0;
};

} // namespace kel
