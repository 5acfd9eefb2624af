// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QTimer;
class QWidget;

namespace kel {

class ImageControl;

// The bar under the top menu: it glides towards the item hovered last, in
// steps that shrink as it nears it.
class MenuUnderline : public QObject {
public:
    explicit MenuUnderline(QWidget* window);

    int target() const { return m_target; } // twips
    void setTarget(int twips) { m_target = twips; }
    int left() const; // twips
    // One timer tick.
    void step();
    void start();
    void stop();

private:
    ImageControl* m_line;
    QTimer* m_timer;
    int m_target;
};

} // namespace kel
