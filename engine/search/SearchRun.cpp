#include "search/SearchRun.h"

#include <deque>
#include <future>

#include "search/WorkerPool.h"

namespace kel {

namespace {

std::future<EntryWork> ready(EntryWork::Kind kind) {
    std::promise<EntryWork> promise;
    EntryWork work;
    work.kind = kind;
    promise.set_value(std::move(work));
    return promise.get_future();
}

} // namespace

SearchRun::SearchRun(SearchSession& session, RunParams params)
    : m_session(session), m_params(params) {
    if (m_params.threads == 0)
        m_params.threads = std::max(1U, std::thread::hardware_concurrency());
}

void SearchRun::run(const std::atomic<bool>& stop, const Progress& progress) {
    WorkerPool pool(m_params.threads);
    const std::size_t lookAhead = 4 * static_cast<std::size_t>(m_params.threads);
    // pending[i] is the work for queue entry i.
    std::deque<std::future<EntryWork>> pending;
    auto lastReport = std::chrono::steady_clock::now();
    const SearchSession& session = m_session;

    while (m_session.isRunning()) {
        const auto& queue = session.state().queue;
        if (stop.load() || queue.empty()) {
            m_session.search_End();
            break;
        }
        while (pending.size() < std::min(queue.size(), lookAhead)) {
            const std::string& entry = queue[pending.size()];
            const EntryKind kind = entryKind(entry);
            if (kind == EntryKind::InternetCache)
                pending.push_back(ready(EntryWork::Kind::InternetCache));
            else if (kind == EntryKind::File && session.state().processed.contains(entry))
                pending.push_back(ready(EntryWork::Kind::KnownFile));
            else
                pending.push_back(pool.submit([&session, entry] { return session.prepare(entry); }));
        }
        EntryWork work = pending.front().get();
        pending.pop_front();
        m_session.applyHead(std::move(work));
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
