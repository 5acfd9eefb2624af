// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FilterSnapshot.h"
#include "RunPacing.h"
#include "sift/FilterRun.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <thread>

namespace kel {

// Works a filter session's queue on a thread of its own. While it is
// active the session belongs to the worker: the window reaches it only
// through post(). Progress and the end arrive as signals on the window's
// thread; the worker is joined before finished() is emitted.
class FilterDriver : public QObject {
    Q_OBJECT

public:
    FilterDriver(FilterSession& session, RunPacing pacing, QObject* parent = nullptr);
    ~FilterDriver() override;

    bool isActive() const { return m_thread.joinable(); }
    // appliedChange: the last queue change already in the session.
    void start(std::uint64_t appliedChange);
    // A request for the session, applied between two files. change: the
    // number of the queue change it makes, 0 for none. False once the run
    // has ended: the window applies it itself after finished().
    bool post(std::uint64_t change, FilterRun::Request request);
    // The run ends after the file being read.
    void requestStop() { m_stop = true; }

signals:
    void progressed(const kel::FilterSnapshot& snapshot);
    void finished(const kel::FilterResult& result, const kel::FilterSnapshot& snapshot);

private:
    void work();
    // On the worker: the batch, with the queue when it may have changed.
    FilterSnapshot snapshot(const FilterBatch& batch, bool withQueue);
    void end(const FilterResult& result, const FilterSnapshot& last);

    FilterSession& m_session;
    RunPacing m_pacing;
    std::unique_ptr<FilterRun> m_run;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;

    // Touched by the worker only, while it runs.
    std::uint64_t m_appliedChange = 0;
    std::uint64_t m_sentChange = 0;
    const EntryList* m_sentProcessed = nullptr;
    std::size_t m_sentProcessedSize = 0;
};

} // namespace kel
