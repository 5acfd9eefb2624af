// SPDX-License-Identifier: GPL-3.0-or-later
#include "xpbutton/CaptionLabel.h"

#include <QPainter>

namespace kel {

namespace {

// Shared by sizeHint and paintEvent so that the measured size matches the drawn text: the
// ampersand before an underlined letter takes no width, and "&&" is measured as one character.
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextShowMnemonic;

} // namespace

// Mouse events pass through to the button underneath, and the label never takes focus away from
// it.
CaptionLabel::CaptionLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

// adjustSize resizes the label to its new sizeHint before repainting.
void CaptionLabel::setText(const QString& text) {
    m_text = text;
    adjustSize();
    update();
}

void CaptionLabel::setColor(const QColor& color) {
    m_color = color;
    update();
}

QSize CaptionLabel::sizeHint() const {
    return fontMetrics().size(kTextFlags, m_text);
}

// The text colour is whatever the owner last set; no background is filled.
void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(m_color);
    p.drawText(rect(), kTextFlags, m_text);
}

} // namespace kel
