// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/BringForward.h"

#include <QWidget>

namespace kel {

void bringForward(QWidget* window) {
    // Only the minimized bit is cleared, so a maximized or full-screen state survives while the
    // window is marked active.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace kel
