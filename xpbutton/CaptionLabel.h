// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace kel {

// The caption of an XP button: one line of text, centred, with the letter
// after an ampersand underlined ("&&" shows one ampersand). It sizes itself
// to its text, has no background and lets the mouse through to the button.
class CaptionLabel : public QWidget {
public:
    explicit CaptionLabel(QWidget* parent);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color = Qt::black;
};

} // namespace kel
