// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunPacing.h"
#include "sift/ComparisonRun.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <thread>

namespace kel {

// Runs a comparison of two lists on a thread of its own. Progress and the
// end arrive as signals on the window's thread; the worker is joined before
// finished() is emitted.
class CompareDriver : public QObject {
    Q_OBJECT

public:
    CompareDriver(ListComparison& comparison, RunPacing pacing, QObject* parent = nullptr);
    ~CompareDriver() override;

    bool isActive() const { return m_thread.joinable(); }
    void start(std::string pathA, std::string pathB);
    // The run ends after the line being sorted (or once B is loaded).
    void requestStop() { m_stop = true; }

signals:
    void progressed(const kel::CompareBatch& batch);
    void finished(const kel::CompareResult& result);

private:
    void end(const CompareResult& result);

    ListComparison& m_comparison;
    RunPacing m_pacing;
    std::unique_ptr<ComparisonRun> m_run;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace kel
