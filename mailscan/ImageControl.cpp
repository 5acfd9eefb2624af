// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageControl.h"

#include <QMouseEvent>

namespace kel {

ImageControl::ImageControl(const QString& name, QRect geometry, Painter painter, QWidget* parent)
    : PaintedControl(parent), m_painter(std::move(painter)) {
    setRenderHints(QPainter::Antialiasing);
    setObjectName(name);
    setGeometry(geometry);
    // Tracking lets moves without a pressed button reach mouseMoveEvent, so hovered fires for
    // hints.
    setMouseTracking(true);
}

void ImageControl::setPicture(int picture) {
    // Setting the same picture again repaints nothing.
    if (picture == m_picture)
        return;
    m_picture = picture;
    update();
}

void ImageControl::paint(QPainter& painter) {
    if (m_painter)
        m_painter(painter, *this);
}

void ImageControl::mouseMoveEvent(QMouseEvent*) {
    emit hovered();
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->buttons());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    // released is sent even when the pointer has left the control, so scroll timers always stop;
    // clicked needs the release to happen inside.
    emit released();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace kel
