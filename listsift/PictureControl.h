// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "xpbutton/PaintedControl.h"

#include <QWidget>
#include <functional>

namespace kel {

// A picture drawn in code that reports the pointer moving over it and
// clicks. When it takes the focus, Enter and Space click it too.
class PictureControl : public PaintedControl<QWidget> {
    Q_OBJECT

public:
    // hot: the pointer is over the picture.
    using Painter = std::function<void(QPainter& p, QRect area, bool hot, bool focused)>;

    PictureControl(const QString& name, Painter painter, QWidget* parent = nullptr);

signals:
    void pointerMoved();
    void clicked();

protected:
    void paint(QPainter& painter) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Painter m_painter;
};

} // namespace kel
