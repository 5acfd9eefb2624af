// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "xpbutton/PaintedControl.h"

#include <QWidget>
#include <functional>

namespace kel {

// A small picture of the window (an icon, a tab, a handle) drawn by a
// function, reporting pointer moves, presses and clicks to its owner.
class ImageControl : public PaintedControl<QWidget> {
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter&, const ImageControl&)>;

    ImageControl(const QString& name, QRect geometry, Painter painter, QWidget* parent);

    // Which of its pictures the control shows; its painter decides what that means.
    int picture() const { return m_picture; }
    void setPicture(int picture);

signals:
    void hovered();
    void pressed(Qt::MouseButtons buttons);
    void released();
    void clicked();

protected:
    void paint(QPainter& painter) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Painter m_painter;
    int m_picture = 0;
};

} // namespace kel
