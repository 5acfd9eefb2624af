// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace kel {

// SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, a closed terminal,
// Ctrl-C) delivered as a Qt signal on the event loop. A signal handler may
// do little more than write a byte, so it writes one to a pipe that the
// event loop watches. One object per program; the default handling comes
// back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    bool isActive() const { return m_notifier != nullptr; }

signals:
    // Once, at the first of the signals.
    void terminationRequested();

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
};

} // namespace kel
