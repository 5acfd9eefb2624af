// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QPointF>
#include <QSize>

class QPaintEvent;

namespace kel {

// What every hand-painted control of both programs shares: one paint entry
// with the control's render hints, whether the pointer is over it (hot), the
// size it asks its layout for, and a hit test that counts both edges as
// inside. Base is QWidget or a QWidget subclass such as QAbstractButton.
template <class Base> class PaintedControl : public Base {
public:
    explicit PaintedControl(QWidget* parent = nullptr) : Base(parent) {}

    bool isHot() const { return m_hot; }
    // An invalid size leaves the hint to Base.
    void setSizeHint(QSize size) {
        m_hint = size;
        this->updateGeometry();
    }
    QSize sizeHint() const override { return m_hint.isValid() ? m_hint : Base::sizeHint(); }
    QSize minimumSizeHint() const override {
        return m_hint.isValid() ? m_hint : Base::minimumSizeHint();
    }

protected:
    // Draws the whole control; the painter has the hints given below.
    virtual void paint(QPainter& painter) = 0;

    void setRenderHints(QPainter::RenderHints hints) { m_renderHints = hints; }
    void setHot(bool hot) {
        if (hot == m_hot)
            return;
        m_hot = hot;
        this->update();
    }
    // The right and bottom edges themselves count as inside.
    bool reaches(QPointF pos) const {
        return pos.x() >= 0 && pos.y() >= 0 && pos.x() <= this->width() &&
               pos.y() <= this->height();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(m_renderHints);
        paint(painter);
    }

private:
    QPainter::RenderHints m_renderHints;
    QSize m_hint;
    bool m_hot = false;
};

} // namespace kel
