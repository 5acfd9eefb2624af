// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "run/HeadReading.h"
#include "run/SearchRun.h"
#include "run/SessionGate.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace kel {

// What the window shows of a running search, read in one go.
struct SearchSnapshot {
    SearchCounters counters;
    SearchSession::Status status;
    std::size_t results = 0;
    std::size_t queue = 0;
    std::size_t processed = 0;
    std::uint64_t queuePops = 0;
    // While the run waits for the head's reading: the head, and how far.
    std::optional<HeadReading> headReading;
    std::string head;
};

// Runs a started search on a thread of its own: workers read and scan, the
// run's thread applies their work in queue order, and the window only reads
// snapshots at its refresh tick, so no step of the window's thread grows
// with a file or a list.
class SearchDriver : public QObject {
    Q_OBJECT

public:
    SearchDriver(SearchSession& session, unsigned threads, QObject* parent = nullptr);
    // Cancels a run still going and waits for its thread.
    ~SearchDriver() override;

    // True from begin() until ended() was emitted.
    bool isActive() const { return m_active; }
    // Each run from now on saves its state on the way with save, on the
    // run's thread (see RunParams::checkpoint).
    void setCheckpoint(std::function<void(const SearchState&)> save,
                       std::chrono::milliseconds every);
    // See RunParams::afterRead.
    void setAfterRead(std::function<void(const ReadProgress&)> afterRead) {
        m_afterRead = std::move(afterRead);
    }
    // The session must be started (start) already.
    void begin();
    // The run finishes the entry at hand; if that takes longer than a
    // moment, the entry is left queued. ended() follows.
    void stop();
    // Leaves the work in flight at once (quitting).
    void cancel();

    // Held while the window reads the session during a run.
    SessionGate& gate() { return m_gate; }
    // The latest snapshot; while the run holds the session longer than the
    // window may wait (a long merge), the one read before.
    SearchSnapshot snapshot();
    // Brings the elapsed time up to date.
    void updateElapsed();

signals:
    // Lists and counters may have changed; at the refresh tick.
    void advanced();
    void ended();

private:
    void work();
    void finish();

    SearchSession& m_session;
    unsigned m_threads;
    std::function<void(const SearchState&)> m_checkpoint;
    std::chrono::milliseconds m_checkpointEvery{};
    std::function<void(const ReadProgress&)> m_afterRead;
    SessionGate m_gate;
    std::mutex m_runMutex; // guards m_run between the two threads
    std::unique_ptr<SearchRun> m_run;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    bool m_active = false;
    std::uint64_t m_runNumber = 0; // counts begin()s
    QTimer m_refreshTimer;
    SearchSnapshot m_lastSnapshot;
};

} // namespace kel
