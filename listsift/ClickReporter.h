// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace kel {

// Turns a widget's pointer and key events into clicks: a left press and a
// release over it, or Enter or Space while it has the focus. Reports every
// pointer move over it too.
class ClickReporter : public QObject {
    Q_OBJECT

public:
    // Watches widget, and is owned by it.
    explicit ClickReporter(QWidget* widget);

signals:
    void pointerMoved();
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    bool m_pressed = false;
};

} // namespace kel
