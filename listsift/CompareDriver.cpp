// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompareDriver.h"

#include "text/VectorState.h"

namespace kel {

CompareDriver::CompareDriver(ListComparison& comparison, RunPacing pacing, QObject* parent)
    : QObject(parent), m_comparison(comparison), m_pacing(std::move(pacing)) {}

CompareDriver::~CompareDriver() {
    // Raises the stop flag so a run that is still going ends at its next check, then waits for the
    // worker before the members it uses go away.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CompareDriver::start(std::string pathA, std::string pathB) {
    // One run at a time: the thread stays joinable until end() joins it, so a start in that window
    // is ignored.
    if (isActive())
        return;
    m_stop = false;
    m_run = std::make_unique<ComparisonRun>(
        m_comparison, CompareParams{std::move(pathA), std::move(pathB), m_pacing.reportEvery});
    m_thread = std::thread([this] {
        clearUpperVectorState();
        // Each batch is copied into a queued call, so progressed is emitted on this object's
        // thread. afterReport then runs on the worker, between two reports.
        const CompareResult result = m_run->run(m_stop, [this](const CompareBatch& batch) {
            QMetaObject::invokeMethod(
                this, [this, batch] { emit progressed(batch); }, Qt::QueuedConnection);
            if (m_pacing.afterReport)
                m_pacing.afterReport();
        });
        // The result travels the same way to end(). isActive stays true until that call joins the
        // thread.
        QMetaObject::invokeMethod(
            this, [this, result] { end(result); }, Qt::QueuedConnection);
    });
}

// Joining here, before finished is emitted, means a slot may call start() again at once without it
// being ignored.
void CompareDriver::end(const CompareResult& result) {
    if (m_thread.joinable())
        m_thread.join();
    m_run.reset();
    emit finished(result);
}

} // namespace kel
