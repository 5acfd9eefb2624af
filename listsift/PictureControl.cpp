// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureControl.h"

#include "ClickReporter.h"

#include <QPainter>

namespace kel {

PictureControl::PictureControl(const QString& name, Painter painter, QWidget* parent)
    : QWidget(parent), m_painter(std::move(painter)), m_hint(32, 32) {
    setObjectName(name);
    auto* reporter = new ClickReporter(this);
    connect(reporter, &ClickReporter::pointerMoved, this, &PictureControl::pointerMoved);
    connect(reporter, &ClickReporter::clicked, this, &PictureControl::clicked);
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    m_painter(p, rect(), m_hot, hasFocus());
}

void PictureControl::enterEvent(QEnterEvent* event) {
    m_hot = true;
    update();
    QWidget::enterEvent(event);
}

void PictureControl::leaveEvent(QEvent* event) {
    m_hot = false;
    update();
    QWidget::leaveEvent(event);
}

void PictureControl::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void PictureControl::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

} // namespace kel
