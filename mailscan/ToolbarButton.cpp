// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolbarButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kel {

// Keeps its own copy of the table entry, with the caption and hint replaced by their translations;
// the object name and geometry are taken from the table as they are.
ToolbarButton::ToolbarButton(const ToolbarEntry& info, QWidget* parent)
    : PaintedControl(parent), m_info(info) {
    // The table holds the English texts; the button shows them translated.
    const auto shown = [](const QString& text) {
        // Empty texts, such as the hints of the menu items and window buttons, skip the lookup and
        // stay empty.
        return text.isEmpty()
                   ? text
                   : QCoreApplication::translate("kel::ToolbarButton", text.toUtf8().constData());
    };
    m_info.caption = shown(info.caption);
    m_info.hint = shown(info.hint);
    setObjectName(info.objectName);
    setGeometry(info.geometry);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_info.caption);
    // Rows with no hint use the caption as their tooltip.
    setToolTip(m_info.hint.isEmpty() ? m_info.caption : m_info.hint);
}

// Every mouse move calls this, so the button repaints only when the face actually changes.
void ToolbarButton::setFace(Face face) {
    if (face == m_face)
        return;
    m_face = face;
    update();
}

void ToolbarButton::paint(QPainter& painter) {
    paintFace(painter, m_info, m_face, isEnabled());
    // The dotted focus frame is inset by one pixel on the left and top and by two on the right and
    // bottom, so it falls inside the widget's last row and column of pixels.
    if (hasFocus()) {
        QPen pen(QColor::fromRgb(palette::kAccent), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void ToolbarButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedInside = true;
    setFace(Face::Pressed);
}

void ToolbarButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    setFace(Face::Normal);
    // A click needs both the press and the release inside the button; pressing, dragging out and
    // releasing runs nothing.
    const bool click = m_pressedInside && reaches(event->position());
    m_pressedInside = false;
    if (click)
        emit clicked(m_info.command);
}

// With mouse tracking on, moves arrive with no button held too. Outside the button the face is
// normal; inside, it is pressed when only the left button is held, and hot otherwise.
void ToolbarButton::mouseMoveEvent(QMouseEvent* event) {
    if (!reaches(event->position()))
        setFace(Face::Normal);
    else if (event->buttons() == Qt::LeftButton)
        setFace(Face::Pressed);
    else
        setFace(Face::Hot);
    emit mouseMoved(m_info.command);
}

// During a press, the face is left to mouseMoveEvent, which keeps receiving moves while the button
// holds the mouse.
void ToolbarButton::leaveEvent(QEvent*) {
    if (!m_pressedInside)
        setFace(Face::Normal);
}

void ToolbarButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Auto-repeat is ignored, so holding the key down runs the command once. Other keys go on
        // to the base handler.
        if (!event->isAutoRepeat())
            emit clicked(m_info.command);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace kel
