// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ListWindowBase.h"
#include "QueueChange.h"
#include "sift/FilterRun.h"
#include "sift/FilterSession.h"

#include <memory>
#include <vector>

namespace kel {

class FilterDriver;
class QueueModel;
class SharedEntryModel;
struct FilterSnapshot;

// The filter window: the queue of list files, the files processed and the
// distinct address lines found, with the
// commands that fill the queue, run the filter, clear and save. The run
// works on a worker; while it does, the window's edits go to the engine as
// requests and the lists follow the run's batches.
class FilterWindow : public ListWindowBase {
    Q_OBJECT

public:
    static QString clearQuestion();
    static QString startQuestion();

    explicit FilterWindow(SiftApp& app);
    ~FilterWindow() override;

    UniformListView* queueView() const { return m_queueView; }
    UniformListView* foundView() const { return m_foundView; }
    UniformListView* processedView() const { return m_processedView; }

    // The start/stop button reads "&STOP" meanwhile.
    bool isRunning() const override { return m_running; }
    bool isWorking() const override;
    // The engine, for reading while no worker holds it.
    const FilterSession& session() const { return m_session; }
    bool isQueued(const std::string& path) const;

    void addFiles();
    // List files named on the command line or dropped, queued as Add Files
    // queues them (FilterWindowIntake.cpp).
    void queueListFiles(const std::vector<std::string>& paths);
    void deleteFiles();
    void clearResults() override;
    void startOrStop() override;
    void save() override;
    void stopWork() override;

protected:
    void switchWindow() override;

private:
    void buildWindow();
    void changeQueue(QueueChange change);
    // Applies a request to the engine now, or through the run that holds it.
    void toSession(const FilterRun::Request& request);
    void beginRun();
    void stopRun();
    void showBatch(const FilterBatch& batch);
    void takeQueue(std::vector<std::string> entries, std::uint64_t appliedChange);
    void runProgressed(const FilterSnapshot& snapshot);
    void runFinished(const FilterResult& result, const FilterSnapshot& last);

    FilterSession m_session;
    std::unique_ptr<FilterDriver> m_driver;
    QueueModel* m_queue = nullptr;
    SharedEntryModel* m_found = nullptr;
    SharedEntryModel* m_processed = nullptr;
    UniformListView* m_queueView = nullptr;
    UniformListView* m_foundView = nullptr;
    UniformListView* m_processedView = nullptr;
    XpButton* m_startButton = nullptr;

    bool m_running = false;
    bool m_stopRequested = false;
    // Start was pressed while the stopped run was still finishing its file.
    bool m_startPending = false;
    std::uint64_t m_lastChange = 0;
    // Queue changes sent to the run and not yet seen applied in a batch.
    std::vector<QueueChange> m_unconfirmed;
    // Requests that came after the run closed: applied once it has ended.
    std::vector<FilterRun::Request> m_deferred;
};

} // namespace kel
