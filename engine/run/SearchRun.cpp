// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/SearchRun.h"

#include "run/CheckpointSchedule.h"
#include "run/SessionGate.h"
#include "run/WorkerPool.h"
#include "text/ReadProgress.h"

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
// How long a stop waits for the head's reading to end at the cancel, and
// then merges what it had found: the rest is read again on resuming.
constexpr std::chrono::milliseconds kCutWait{200};
constexpr std::chrono::milliseconds kCutMerge{250};
constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
} // namespace

// Consecutive queue entries prepared by one task, so that many small files
// cost one hand-over between threads instead of one each.
// Its works are ready one by one, in order, so that a long entry holds back
// only those after it.
struct SearchRun::Batch {
    std::vector<EntryWork> works;
    std::future<void> done;
    std::size_t next = 0;
    std::atomic<std::size_t> prepared{0}; // works [0, prepared) are ready
    // The entry being read, since when, and how far it has got.
    std::atomic<std::size_t> reading{kNoEntry};
    std::atomic<Clock::rep> since{0};
    ReadProgress progress;

    bool finished() const {
        return !done.valid() || done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    bool headReady() const {
        return !done.valid() || prepared.load(std::memory_order_acquire) > next || finished();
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
        std::vector<FilePlace> places;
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
            places.push_back(kind == EntryKind::InternetCache ? FilePlace{}
                                                              : session.placeOf(m_covered));
            ++m_covered;
            if (kind == EntryKind::InternetCache)
                break; // the cache listing is a long task of its own
        }
        if (!entries.empty()) {
            batch->works.resize(entries.size());
            batch->progress.afterRead = m_params.afterRead;
            const std::atomic<bool>* cancel = &m_cancel;
            // The batch stays pending until its task has finished, and
            // ~SearchRun joins the workers before it frees any batch.
            Batch* target = batch.get();
            // The spent batches are freed by a worker, as they were made:
            // memory freed on another thread than the one that allocated it
            // waits for that thread's allocator lock.
            auto spent =
                m_spent.empty()
                    ? nullptr
                    : std::make_shared<std::vector<std::unique_ptr<Batch>>>(std::move(m_spent));
            m_spent.clear();
            batch->done = m_pool->submit([&session, target, cancel, entries = std::move(entries),
                                          places = std::move(places), spent = std::move(spent)] {
                if (spent)
                    spent->clear();
                for (std::size_t i = 0; i < entries.size() && !cancel->load(); ++i) {
                    target->progress.restart();
                    target->since.store(Clock::now().time_since_epoch().count(),
                                        std::memory_order_relaxed);
                    target->reading.store(i, std::memory_order_release);
                    target->works[i] =
                        session.prepare(*entries[i], cancel, &target->progress, &places[i]);
                    target->prepared.store(i + 1, std::memory_order_release);
                }
            });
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

// Returns whether the head is ready: false when the work in flight was
// cancelled, or the deadline passed, while waiting.
bool SearchRun::waitForHead(Batch& batch, Clock::time_point deadline) {
    {
        const std::lock_guard lock(m_waitMutex);
        m_waitingFor = &batch;
        m_waitIndex = batch.next;
    }
    // Never a hand from this thread, even with the head's batch not begun:
    // it would apply nothing until the whole batch is done, and a big file
    // behind the head would hold back every entry before it.
    while (!m_cancel.load() && !batch.headReady() && Clock::now() < deadline)
        batch.done.wait_for(kCancelCheck);
    {
        const std::lock_guard lock(m_waitMutex);
        m_waitingFor = nullptr;
    }
    return !m_cancel.load() && batch.headReady();
}

std::optional<HeadReading> SearchRun::headReading() const {
    const std::lock_guard lock(m_waitMutex);
    if (m_waitingFor == nullptr)
        return std::nullopt;
    const Batch& batch = *m_waitingFor;
    if (batch.reading.load(std::memory_order_acquire) != m_waitIndex)
        return std::nullopt;
    const HeadReading reading{batch.progress.bytes.load(std::memory_order_relaxed),
                              batch.progress.size.load(std::memory_order_relaxed),
                              Clock::now() -
                                  Clock::time_point(Clock::duration(batch.since.load()))};
    // The worker may have gone on to the next entry meanwhile.
    if (batch.reading.load(std::memory_order_acquire) != m_waitIndex ||
        batch.prepared.load(std::memory_order_acquire) > m_waitIndex)
        return std::nullopt;
    return reading;
}

// After a stop: the head's reading, cut short by the cancel, gives what it
// had found to the results, and the head stays queued.
void SearchRun::keepCutHead() {
    if (m_pending.empty())
        return;
    Batch& batch = *m_pending.front();
    const auto waitUntil = Clock::now() + kCutWait;
    while (!batch.finished() && Clock::now() < waitUntil)
        batch.done.wait_for(kCancelCheck);
    if (!batch.finished() || batch.next >= batch.works.size())
        return;
    EntryWork& work = batch.works[batch.next];
    if (work.kind != EntryWork::Kind::File || work.scan.outcome != FileScanResult::Outcome::Cut)
        return;
    const auto mergeUntil = Clock::now() + kCutMerge;
    const SearchSession::MergeYield yield = [&] {
        if (m_params.gate != nullptr)
            m_params.gate->yieldToReaders();
        return Clock::now() < mergeUntil;
    };
    m_session.makeRoomFor(work);
    lockGate();
    m_session.applyHead(std::move(work), yield);
    unlockGate();
}

bool SearchRun::pump(Clock::time_point deadline, bool wait) {
    while (m_session.isRunning()) {
        if (stopRequested() || m_cancel.load() || m_session.state().queue.empty()) {
            if (m_params.keepCutHead && !m_session.state().queue.empty()) {
                m_cancel = true;
                keepCutHead();
            }
            lockGate();
            m_session.finish();
            unlockGate();
            break;
        }
        dispatch();
        Batch& batch = *m_pending.front();
        if (!batch.headReady()) {
            // A long head leaves the caller its reports and saves meanwhile.
            if (!wait || (!waitForHead(batch, deadline) && !m_cancel.load()))
                break;
            if (m_cancel.load())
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
        if (batch.next == batch.works.size()) {
            m_spent.push_back(std::move(m_pending.front()));
            m_pending.pop_front();
        }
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
