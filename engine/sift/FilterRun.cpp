// SPDX-License-Identifier: GPL-3.0-or-later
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
            // The run closes only when nothing is pending, under the lock that post takes, so
            // every request accepted before the close is still applied.
            m_closed = m_closed || closeIfNone;
            return false;
        }
        // Requests run after the lock is released, so post on another thread never waits for them.
        pending.swap(m_pending);
    }
    for (Request& request : pending)
        request(m_session);
    return true;
}

FilterBatch FilterRun::batch() const {
    FilterBatch b;
    b.found = m_session.found();
    b.foundSize = b.found->size();
    b.processed = m_session.processed();
    b.processedSize = b.processed->size();
    b.counters = m_session.counters();
    return b;
}

FilterResult FilterRun::run(const std::atomic<bool>& stop, const Progress& progress) {
    using Clock = std::chrono::steady_clock;
    auto lastReport = Clock::now();
    // The same hook reports between blocks inside a file and after each file, never more often
    // than reportEvery.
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
            // Requests posted while earlier ones are applied are caught too: the loop ends only
            // when a call finds none and closes the run.
            while (applyPending(true)) {
            }
            break;
        }
        // Requests that came in meanwhile may queue more files.
        if (m_session.queue().empty() && applyPending(true))
            continue;
        if (!m_session.processNextFile(report)) {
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
