#include "search/SearchRun.h"

#include <deque>
#include <future>
#include <memory>

#include "search/WorkerPool.h"

namespace kel {

namespace {

// Consecutive queue entries prepared by one task, so that many small files
// cost one hand-over between threads instead of one each.
struct Batch {
    std::vector<EntryWork> works;
    std::future<void> done;
    std::size_t next = 0;
};

constexpr std::size_t kBatchEntries = 16;
constexpr std::size_t kLookAheadPerThread = 64;

} // namespace

SearchRun::SearchRun(SearchSession& session, RunParams params)
    : m_session(session), m_params(params) {
    if (m_params.threads == 0)
        m_params.threads = std::max(1U, std::thread::hardware_concurrency());
}

void SearchRun::run(const std::atomic<bool>& stop, const Progress& progress) {
    m_session.setFileParallelism(m_params.threads);
    WorkerPool pool(m_params.threads);
    const std::size_t lookAhead = kLookAheadPerThread * m_params.threads;
    std::deque<std::shared_ptr<Batch>> pending;
    std::size_t covered = 0; // queue entries that pending batches stand for
    auto lastReport = std::chrono::steady_clock::now();
    const SearchSession& session = m_session;

    // Prepares the entries after the covered ones, up to the look-ahead.
    const auto dispatch = [&] {
        const auto& queue = session.state().queue;
        while (covered < std::min(queue.size(), lookAhead)) {
            auto batch = std::make_shared<Batch>();
            std::vector<std::string> entries;
            while (entries.size() < kBatchEntries && covered < queue.size()) {
                const std::string& entry = queue[covered];
                const EntryKind kind = entryKind(entry);
                const bool known = kind == EntryKind::File && session.state().processed.contains(entry);
                if (kind == EntryKind::InternetCache || known) {
                    if (!entries.empty())
                        break; // ends this batch; the entry starts the next one
                    batch->works.resize(1);
                    batch->works[0].kind = known ? EntryWork::Kind::KnownFile
                                                 : EntryWork::Kind::InternetCache;
                    ++covered;
                    break;
                }
                entries.push_back(entry);
                ++covered;
            }
            if (!entries.empty()) {
                batch->works.resize(entries.size());
                batch->done = pool.submit([&session, batch, entries = std::move(entries)] {
                    for (std::size_t i = 0; i < entries.size(); ++i)
                        batch->works[i] = session.prepare(entries[i]);
                });
            }
            pending.push_back(std::move(batch));
        }
    };

    while (m_session.isRunning()) {
        if (stop.load() || session.state().queue.empty()) {
            m_session.search_End();
            break;
        }
        dispatch();
        Batch& batch = *pending.front();
        if (batch.next == 0 && batch.done.valid())
            batch.done.wait();
        m_session.applyHead(std::move(batch.works[batch.next++]));
        --covered;
        if (batch.next == batch.works.size())
            pending.pop_front();
        m_session.Timer2_Timer();

        const auto now = std::chrono::steady_clock::now();
        if (progress && now - lastReport >= m_params.reportEvery) {
            lastReport = now;
            progress(m_session);
        }
    }
    // Work prepared ahead for entries that stay queued is dropped; the pool
    // finishes it before it is joined.
}

} // namespace kel
