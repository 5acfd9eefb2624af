// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchDriver.h"

#include "text/VectorState.h"

namespace kel {

namespace {
constexpr int kRefreshEveryMs = 60;
// How long STOP lets the entry at hand finish before leaving it queued.
constexpr int kStopGraceMs = 50;
// Entries read ahead per thread: enough that small files keep every core busy.
constexpr std::size_t kLookAheadPerThread = 512;
// How long the window waits for the session before it shows what it read last.
constexpr auto kReadPatience = std::chrono::milliseconds(10);
} // namespace

SearchDriver::SearchDriver(SearchSession& session, unsigned threads, QObject* parent)
    : QObject(parent), m_session(session), m_threads(threads) {
    m_refreshTimer.setInterval(kRefreshEveryMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &SearchDriver::advanced);
}

SearchDriver::~SearchDriver() {
    cancel();
    if (m_thread.joinable())
        m_thread.join();
    m_session.setMergeYield({});
}

void SearchDriver::setCheckpoint(std::function<void(const SearchState&)> save,
                                 std::chrono::milliseconds every) {
    m_checkpoint = std::move(save);
    m_checkpointEvery = every;
}

void SearchDriver::begin() {
    RunParams params;
    params.threads = m_threads;
    params.lookAheadPerThread = kLookAheadPerThread;
    params.gate = &m_gate;
    params.checkpoint = m_checkpoint;
    params.checkpointEvery = m_checkpointEvery;
    params.keepCutHead = true;
    params.afterRead = m_afterRead;
    m_stop = false;
    ++m_runNumber;
    m_run = std::make_unique<SearchRun>(m_session, params);
    SearchRun* run = m_run.get();
    m_session.setMergeYield([this, run] {
        m_gate.yieldToReaders();
        return !run->isCancelled();
    });
    m_active = true;
    snapshot(); // what the window falls back on while the run holds the session
    m_thread = std::thread([this] {
        clearUpperVectorState();
        work();
    });
    m_refreshTimer.start();
}

void SearchDriver::work() {
    m_run->run(m_stop);
    std::unique_ptr<SearchRun> run;
    {
        const std::lock_guard lock(m_runMutex);
        run = std::move(m_run);
    }
    // Workers still reading ahead stop at the flag; joining them here keeps
    // the window's thread free.
    run->cancelWork();
    run.reset();
    QMetaObject::invokeMethod(
        this, [this] { finish(); }, Qt::QueuedConnection);
}

void SearchDriver::stop() {
    if (!m_active)
        return;
    m_stop = true;
    // Only this run: a new one may have begun when the grace is over.
    QTimer::singleShot(kStopGraceMs, this, [this, run = m_runNumber] {
        if (m_active && m_runNumber == run)
            cancel();
    });
}

void SearchDriver::cancel() {
    m_stop = true;
    const std::lock_guard lock(m_runMutex);
    if (m_run)
        m_run->cancelWork();
}

void SearchDriver::finish() {
    // The thread posted this as its last act.
    m_thread.join();
    m_session.setMergeYield({});
    m_refreshTimer.stop();
    m_active = false;
    emit advanced();
    emit ended();
}

SearchSnapshot SearchDriver::snapshot() {
    const SessionGate::TimedReadLock lock(m_gate, kReadPatience);
    if (!lock.owns())
        return m_lastSnapshot;
    const SearchState& state = std::as_const(m_session).state();
    std::optional<HeadReading> reading;
    {
        const std::lock_guard runLock(m_runMutex);
        if (m_run && !state.queue.empty())
            reading = m_run->headReading();
    }
    m_lastSnapshot = {m_session.counters(),
                      m_session.status(),
                      state.results.size(),
                      state.queue.size(),
                      state.processed.size(),
                      m_session.queuePops(),
                      reading,
                      reading ? state.queue.front() : std::string()};
    return m_lastSnapshot;
}

void SearchDriver::updateElapsed() {
    const SessionGate::TimedReadLock lock(m_gate, kReadPatience);
    if (lock.owns())
        m_session.updateElapsed();
}

} // namespace kel
