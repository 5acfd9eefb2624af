// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace kel::bench {

// The longest time between two ticks of a 5 ms timer, beyond the 5 ms: how
// long the window's thread was kept from its events.
class StallProbe : public QObject {
public:
    StallProbe();
    void start();
    qint64 worst() const { return m_worst; }

private:
    static constexpr qint64 kTickMs = 5;
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_worst = 0;
};

// The process's peak resident memory so far.
long peakMegabytes();

// Runs the event loop until done() holds.
void waitFor(const std::function<bool()>& done);

} // namespace kel::bench
