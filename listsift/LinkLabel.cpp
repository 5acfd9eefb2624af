// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkLabel.h"

#include "ClickReporter.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace kel {

// Clicks and pointer moves come from a ClickReporter child and are re-sent as this label's
// signals; plain text keeps markup in the text from being rendered, and focus comes by Tab only.
LinkLabel::LinkLabel(const QString& name, const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setObjectName(name);
    auto* reporter = new ClickReporter(this);
    connect(reporter, &ClickReporter::pointerMoved, this, &LinkLabel::pointerMoved);
    connect(reporter, &ClickReporter::clicked, this, &LinkLabel::clicked);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
}

QColor LinkLabel::textColor() const {
    return palette().color(QPalette::WindowText);
}

// Sets both WindowText and Text; textColor reads WindowText.
void LinkLabel::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

// Adds the style's focus frame over the label only while it has focus.
void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter p(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

} // namespace kel
