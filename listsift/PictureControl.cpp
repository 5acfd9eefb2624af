// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureControl.h"

#include "ClickReporter.h"

namespace kel {

// Pointer moves and clicks come from a ClickReporter attached to this control and are forwarded as
// the control's own signals. Focus is off by default; owners that want keyboard access raise it,
// as the window switch does.
PictureControl::PictureControl(const QString& name, Painter painter, QWidget* parent)
    : PaintedControl(parent), m_painter(std::move(painter)) {
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setSizeHint({32, 32});
    setObjectName(name);
    auto* reporter = new ClickReporter(this);
    connect(reporter, &ClickReporter::pointerMoved, this, &PictureControl::pointerMoved);
    connect(reporter, &ClickReporter::clicked, this, &PictureControl::clicked);
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::paint(QPainter& painter) {
    // The painter gets the whole rectangle and the current hot and focus states. Hot is set by the
    // enter and leave handlers below.
    m_painter(painter, rect(), isHot(), hasFocus());
}

void PictureControl::enterEvent(QEnterEvent* event) {
    setHot(true);
    QWidget::enterEvent(event);
}

void PictureControl::leaveEvent(QEvent* event) {
    setHot(false);
    QWidget::leaveEvent(event);
}

void PictureControl::focusInEvent(QFocusEvent* event) {
    // Focus changes only repaint, so that the painter can add or drop its focus mark.
    update();
    QWidget::focusInEvent(event);
}

void PictureControl::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

} // namespace kel
