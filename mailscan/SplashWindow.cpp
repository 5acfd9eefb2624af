// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplashWindow.h"

#include "SplashArt.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace kel {

// The window is frameless and kept above the others while it is shown.
SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowTitle(QStringLiteral("Kelvane"));
    // Closing the window also frees it, so no one may keep a pointer to it past unloaded().
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(600, 340);
    // A disabled widget receives no mouse events, so a click cannot end the splash early.
    setEnabled(false);
    // primaryScreen can be null when there is no screen; the window then keeps its default
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer->setInterval(2000);
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &SplashWindow::timerElapsed);
    m_closeTimer->start();
}

// timedOut is emitted whether or not the window is held, so a holder learns the time is up and
// later calls release.
void SplashWindow::timerElapsed() {
    m_timedOut = true;
    if (!m_held)
        unload();
    emit timedOut();
}

// Closes now only if the two seconds have passed; otherwise the timer closes the window when it
// fires.
void SplashWindow::release() {
    m_held = false;
    if (m_timedOut)
        unload();
}

void SplashWindow::setProgressText(const QString& text) {
    m_progressText = text;
    update();
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSplash(painter, rect());
    if (!m_progressText.isEmpty()) {
        painter.setPen(Qt::white);
        // On the version line's band, at its right: centred, it covered it.
        painter.drawText(QRect(0, height() - 34, width() - 14, 20),
                         Qt::AlignRight | Qt::AlignVCenter, m_progressText);
    }
}

// Disabled windows get no mouse events, so this runs only for the about window.
void SplashWindow::mouseReleaseEvent(QMouseEvent*) {
    unload();
}

// The flag makes a click, the timer and release emit unloaded and close only once. Stopping the
// timer keeps timedOut from firing after a click has already closed the window.
void SplashWindow::unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_closeTimer->stop();
    emit unloaded();
    close();
}

} // namespace kel
