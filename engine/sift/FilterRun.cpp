#include "sift/FilterRun.h"

namespace kel {

FilterRun::FilterRun(FilterSession& session, FilterParams params)
    : m_session(session), m_params(params) {}

bool FilterRun::post(Request request) {
    const std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    m_pending.push_back(std::move(request));
    return true;
}

bool FilterRun::applyPending(bool closeIfNone) {
    std::vector<Request> pending;
    {
        const std::lock_guard lock(m_mutex);
        if (m_pending.empty()) {
            m_closed = m_closed || closeIfNone;
            return false;
        }
        pending.swap(m_pending);
    }
    for (Request& request : pending)
        request(m_session);
    return true;
}

FilterBatch FilterRun::batch() const {
    FilterBatch b;
    b.List2 = m_session.List2();
    b.foundSize = b.List2->size();
    b.List3 = m_session.List3();
    b.processedSize = b.List3->size();
    b.counters = m_session.counters();
    return b;
}

FilterResult FilterRun::run(const std::atomic<bool>& stop, const Progress& progress) {
    using Clock = std::chrono::steady_clock;
    auto lastReport = Clock::now();
    const FilterSession::ChunkHook report = [&] {
        if (!progress || Clock::now() - lastReport < m_params.reportEvery)
            return;
        progress(batch());
        lastReport = Clock::now();
    };

    FilterResult result;
    for (;;) {
        applyPending(false);
        if (stop.load()) {
            while (applyPending(true)) {
            }
            break;
        }
        // Requests that came in meanwhile may queue more files.
        if (m_session.List1().empty() && applyPending(true))
            continue;
        if (!m_session.Timer1_Timer(report)) {
            result.completed = true;
            result.summary = m_session.summary();
            break;
        }
        report();
    }
    result.last = batch();
    return result;
}

} // namespace kel
