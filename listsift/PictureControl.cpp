#include "PictureControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kel {

PictureControl::PictureControl(const QString& name, Painter painter, QWidget* parent)
    : QWidget(parent), m_painter(std::move(painter)), m_hint(32, 32) {
    setObjectName(name);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    m_painter(p, rect(), m_hot, hasFocus());
}

void PictureControl::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved();
    event->accept();
}

void PictureControl::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureControl::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void PictureControl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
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
