// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace kel {

// A label that acts as a link: reports the pointer moving over it and a
// click (or Enter and Space when it has the focus), and takes a text colour.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& name, const QString& text, QWidget* parent = nullptr);

    QColor textColor() const;
    void setTextColor(const QColor& color);

signals:
    void pointerMoved();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
};

} // namespace kel
