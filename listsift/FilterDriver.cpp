// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilterDriver.h"

#include "text/VectorState.h"

namespace kel {

FilterDriver::FilterDriver(FilterSession& session, RunPacing pacing, QObject* parent)
    : QObject(parent), m_session(session), m_pacing(std::move(pacing)) {}

FilterDriver::~FilterDriver() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void FilterDriver::start(std::uint64_t appliedChange) {
    if (isActive())
        return;
    m_stop = false;
    // These fields are set before the thread is created, so the worker sees them without a lock.
    // From then on only the worker touches them.
    m_appliedChange = appliedChange;
    m_sentChange = appliedChange;
    // With no processed list recorded as sent, the first batch that has one counts as changed and
    // carries the queue.
    m_sentProcessed = nullptr;
    m_sentProcessedSize = 0;
    m_run = std::make_unique<FilterRun>(m_session, FilterParams{m_pacing.reportEvery});
    m_thread = std::thread([this] {
        clearUpperVectorState();
        work();
    });
}

bool FilterDriver::post(std::uint64_t change, FilterRun::Request request) {
    // After end() has reset the run, this returns false and the caller keeps the request for
    // itself.
    if (!m_run)
        return false;
    // The request runs on the worker between files. A nonzero change number is recorded there, so
    // the next snapshot tells the window which queue changes the engine already holds.
    return m_run->post([this, change, request = std::move(request)](FilterSession& session) {
        request(session);
        if (change != 0)
            m_appliedChange = change;
    });
}

void FilterDriver::work() {
    // Each snapshot is built here on the worker, where the session's queue may be read, and only
    // the finished copy crosses to the window's thread.
    const FilterResult result = m_run->run(m_stop, [this](const FilterBatch& batch) {
        QMetaObject::invokeMethod(
            this, [this, s = snapshot(batch, false)] { emit progressed(s); }, Qt::QueuedConnection);
        if (m_pacing.afterReport)
            m_pacing.afterReport();
    });
    // The last snapshot always carries the queue, so the window ends up with the engine's final
    // queue whatever was sent before.
    QMetaObject::invokeMethod(
        this, [this, result, s = snapshot(result.last, true)] { end(result, s); },
        Qt::QueuedConnection);
}

FilterSnapshot FilterDriver::snapshot(const FilterBatch& batch, bool withQueue) {
    FilterSnapshot s;
    s.batch = batch;
    s.appliedChange = m_appliedChange;
    // Any of three differences from what was last sent means the queue may differ. Example: a
    // change numbered 3 was applied after 2 was sent, so the queue is copied and 3 becomes the
    // sent number.
    const bool changed = m_appliedChange != m_sentChange ||
                         batch.processed.get() != m_sentProcessed ||
                         batch.processedSize != m_sentProcessedSize;
    if (withQueue || changed) {
        const auto& queue = m_session.queue();
        s.queue.emplace(queue.begin(), queue.end());
        m_sentChange = m_appliedChange;
        m_sentProcessed = batch.processed.get();
        m_sentProcessedSize = batch.processedSize;
    }
    return s;
}

void FilterDriver::end(const FilterResult& result, const FilterSnapshot& last) {
    if (m_thread.joinable())
        m_thread.join();
    m_run.reset();
    emit finished(result, last);
}

} // namespace kel
