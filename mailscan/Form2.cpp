/*
 * Shows the splash: a frameless, always-on-top window centred on the primary screen, disabled so
 * it ignores clicks, that closes itself after two seconds by a single-shot timer. As the about box
 * it is enabled, so a mouse release closes it sooner. Both paths go through unload, which emits
 * unloaded once and frees the window on close.
 */
#include "Form2.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "SplashArt.h"

namespace kel {

Form2::Form2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Kelvane"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(600, 340);
    setEnabled(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(2000);
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, this, &Form2::Timer1_Timer);
    m_timer1->start();
}

void Form2::Timer1_Timer() {
    unload();
    // Emitted after unloaded, so a listener of both hears unloaded first.
    emit timedOut();
}

void Form2::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSplash(painter, rect());
}

// Disabled windows get no mouse events, so this runs only for the about window.
void Form2::mouseReleaseEvent(QMouseEvent*) { unload(); }

void Form2::unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_timer1->stop();
    emit unloaded();
    close();
}

} // namespace kel
