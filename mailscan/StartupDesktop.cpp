// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupDesktop.h"

#include "InstanceChannel.h"
#include "MainWindow.h"
#include "TerminationSignals.h"
#include "desktop/BringForward.h"
#include "desktop/DropTarget.h"

#include <QApplication>
#include <QSessionManager>

namespace kel {

// Each connection uses the window as its context, so the connection ends when the window is
// destroyed.
void wireDesktop(MainWindow& window, InstanceChannel& channel, QApplication& app) {
    QObject::connect(&channel, &InstanceChannel::pathsArrived, &window,
                     [&window](const std::vector<std::string>& paths) {
                         // Paths sent by a later start are queued even while the splash still
                         // covers the window.
                         window.queuePaths(paths);
                         // Still behind the splash: it shows the window itself.
                         if (window.isVisible())
                             bringForward(&window);
                     });
    // Listening starts only here, after the window exists, so every path that arrives has a window
    // to take it.
    channel.listen();
    // The object is owned by the window, so the default signal handling returns when the window is
    // destroyed.
    auto* termination = new TerminationSignals(&window);
    QObject::connect(termination, &TerminationSignals::terminationRequested, &window,
                     &MainWindow::saveAndQuitWithoutAsking);
    // The session manager asks for data to be committed at logout; the state is then saved and the
    // program quits without a question.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.saveAndQuitWithoutAsking(); });
}

} // namespace kel
