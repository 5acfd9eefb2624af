// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowProbe.h"

#include <QApplication>
#include <algorithm>
#include <sys/resource.h>

namespace kel::bench {

StallProbe::StallProbe() {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { m_worst = std::max(m_worst, m_since.restart() - kTickMs); });
}

void StallProbe::start() {
    m_worst = 0;
    m_since.start();
    m_timer.start();
}

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// processEvents with a time limit never waits for events; without one it
// sleeps until the next event, as the program's own event loop does.
void waitFor(const std::function<bool()>& done) {
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace kel::bench
