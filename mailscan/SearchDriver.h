#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

#include "search/SearchRun.h"

namespace kel {

// Runs a started search from the event loop: workers read and scan, and a
// short timer applies what they prepared, in queue order, a slice at a
// time, so the window never waits for a file.
class SearchDriver : public QObject {
    Q_OBJECT

public:
    SearchDriver(SearchSession& session, unsigned threads, QObject* parent = nullptr);
    ~SearchDriver() override;

    bool isActive() const { return m_run != nullptr; }
    // The session must be started (start) already.
    void begin();
    // Ends the run now, after the entry being applied; emits ended().
    void stop();

signals:
    // Lists and counters changed; at most every few dozen milliseconds.
    void advanced();
    void ended();

private:
    void pump();
    void finish();

    SearchSession& m_session;
    unsigned m_threads;
    std::unique_ptr<SearchRun> m_run;
    QTimer m_timer;
    QElapsedTimer m_sinceReport;
};

} // namespace kel
