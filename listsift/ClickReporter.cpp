// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClickReporter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace kel {

// The reporter is a QObject child of the widget, so it is deleted with it. Mouse tracking makes
// move events arrive even with no button held, which pointerMoved needs.
ClickReporter::ClickReporter(QWidget* widget) : QObject(widget), m_widget(widget) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

// Events of any other object pass through. Every move, press and release of the watched widget is
// consumed, so the widget itself never sees them.
bool ClickReporter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        emit pointerMoved();
        return true;
    case QEvent::MouseButtonPress:
        // A press of any other button clears the flag, so a right press followed by a left release
        // is not a click.
        m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the widget's rect cancels the click, so the user can still back out
        // after pressing.
        const bool click = m_pressed && mouse->button() == Qt::LeftButton &&
                           m_widget->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        if (click)
            emit clicked();
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Other keys return false so the widget still gets them.
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
            return false;
        emit clicked();
        return true;
    }
    default:
        return false;
    }
}

} // namespace kel
