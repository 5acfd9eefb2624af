// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/SearchRun.h"

#include "run/CheckpointSchedule.h"
#include "run/SessionGate.h"
#include "run/WorkerPool.h"

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace kel {

namespace {
constexpr std::size_t kBatchEntries = 16;
constexpr auto kCancelCheck = std::chrono::milliseconds(5);
// How often a run looks at the caller's stop flag while workers scan.
constexpr std::chrono::milliseconds kStopPoll{10};
} // namespace

// Consecutive queue entries prepared by one task, so that many small files
// cost one hand-over between threads instead of one each.
struct SearchRun::Batch {
    std::vector<EntryWork> works;
    std::future<void> done;
    std::size_t next = 0;

    bool ready() const {
        return !done.valid() || done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
};

SearchRun::SearchRun(SearchSession& session, RunParams params)
    : m_session(session), m_params(params) {
    if (m_params.threads == 0)
        m_params.threads = std::max(1U, std::thread::hardware_concurrency());
    m_session.setFileParallelism(m_params.threads);
    m_pool = std::make_unique<WorkerPool>(m_params.threads);
}

SearchRun::~SearchRun() {
    m_cancel = true;
    m_pool.reset();
}

// Prepares the entries after the covered ones, up to the look-ahead.
void SearchRun::dispatch() {
    const SearchSession& session = m_session;
    const auto& queue = session.state().queue;
    const std::size_t lookAhead = m_params.lookAheadPerThread * m_params.threads;
    while (m_covered < std::min(queue.size(), lookAhead)) {
        auto batch = std::make_unique<Batch>();
        // The entries themselves: a deque's elements stay put while it grows
        // at the tail, and an entry leaves the queue only once its work is applied.
        std::vector<const std::string*> entries;
        while (entries.size() < kBatchEntries && m_covered < queue.size()) {
            const std::string& entry = queue[m_covered];
            const EntryKind kind = entryKind(entry);
            if (kind == EntryKind::File && session.state().processed.contains(entry)) {
                if (!entries.empty())
                    break; // ends this batch; the entry starts the next one
                batch->works.resize(1);
                batch->works[0].kind = EntryWork::Kind::KnownFile;
                ++m_covered;
                break;
            }
            entries.push_back(&entry);
            ++m_covered;
            if (kind == EntryKind::InternetCache)
                break; // the cache listing is a long task of its own
        }
        if (!entries.empty()) {
            batch->works.resize(entries.size());
            const std::atomic<bool>* cancel = &m_cancel;
            // The batch stays pending until its task has finished, and
            // ~SearchRun joins the workers before it frees any batch.
            Batch* target = batch.get();
            batch->done = m_pool->submit(
                [&session, target, cancel, entries = std::move(entries)] {
                    for (std::size_t i = 0; i < entries.size() && !cancel->load(); ++i)
                        target->works[i] = session.prepare(*entries[i], cancel);
                },
                target);
        }
        m_pending.push_back(std::move(batch));
    }
}

void SearchRun::lockGate() {
    if (m_params.gate != nullptr)
        m_params.gate->lock();
}

void SearchRun::unlockGate() {
    if (m_params.gate != nullptr)
        m_params.gate->unlock();
}

// Returns false when the work in flight was cancelled while waiting.
bool SearchRun::waitForHead(Batch& batch) {
    // Rather than sleep until a worker gets there, prepare the head itself;
    // never a later batch, which could hold the head's results back for as
    // long as that batch takes.
    if (!batch.ready() && !m_cancel.load())
        m_pool->runIfNext(&batch);
    while (!m_cancel.load() && batch.done.wait_for(kCancelCheck) != std::future_status::ready) {
    }
    return !m_cancel.load();
}

bool SearchRun::pump(Clock::time_point deadline, bool wait) {
    while (m_session.isRunning()) {
        if (stopRequested() || m_cancel.load() || m_session.state().queue.empty()) {
            lockGate();
            m_session.finish();
            unlockGate();
            break;
        }
        dispatch();
        Batch& batch = *m_pending.front();
        if (batch.next == 0 && !batch.ready()) {
            if (!wait)
                break;
            if (!waitForHead(batch))
                continue; // ends the run, the head still queued
        }
        // Work cut short by a cancel is never applied: the flag is set
        // before any worker can see it, and the batch is known to be done here.
        if (m_cancel.load())
            continue;
        EntryWork& work = batch.works[batch.next++];
        m_session.makeRoomFor(work);
        lockGate();
        const bool applied = m_session.applyHead(std::move(work));
        unlockGate();
        if (!applied) {
            m_cancel = true;
            continue;
        }
        --m_covered;
        if (batch.next == batch.works.size())
            m_pending.pop_front();
        if (Clock::now() >= deadline)
            break;
    }
    lockGate();
    m_session.updateElapsed();
    unlockGate();
    return m_session.isRunning();
}

bool SearchRun::stopRequested() const {
    return m_stop.load() || (m_externalStop != nullptr && m_externalStop->load());
}

void SearchRun::run(const std::atomic<bool>& stop, const Progress& progress) {
    m_externalStop = &stop;
    // The pumping thread may itself be busy with a long scan (it lends a
    // hand) or waiting for one: a watcher hands the stop to the workers.
    std::mutex mutex;
    std::condition_variable wake;
    bool over = false;
    std::thread watcher([&] {
        std::unique_lock lock(mutex);
        while (!over && !stop.load())
            wake.wait_for(lock, kStopPoll);
        if (stop.load())
            m_cancel = true;
    });
    CheckpointSchedule checkpoints(m_params.checkpointEvery, Clock::now());
    // A save is worth its time once a file more has been read.
    std::size_t processedSaved = m_session.state().processed.size();
    while (m_session.isRunning()) {
        pump(Clock::now() + m_params.reportEvery, true);
        if (progress && m_session.isRunning())
            progress(m_session);
        // Between two pumps every entry is applied whole: the state is one
        // that a stop could have left. Only this thread changes it.
        const SearchState& state = m_session.state();
        if (m_params.checkpoint && m_session.isRunning() && !state.queue.empty() &&
            state.processed.size() > processedSaved && checkpoints.due(Clock::now())) {
            const auto began = Clock::now();
            m_params.checkpoint(state);
            checkpoints.saved(began, Clock::now());
            processedSaved = state.processed.size();
        }
    }
    {
        const std::lock_guard lock(mutex);
        over = true;
    }
    wake.notify_one();
    watcher.join();
    m_externalStop = nullptr;
}

} // namespace kel
