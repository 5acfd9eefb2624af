// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FacePainter.h"
#include "ToolbarEntry.h"
#include "xpbutton/PaintedControl.h"

#include <QWidget>

namespace kel {

// One button of the main window's toolbar: shows its
// normal, hover or pressed face by the mouse rules below, and can be
// reached with Tab and run with Space or Enter.
class ToolbarButton : public PaintedControl<QWidget> {
    Q_OBJECT

public:
    ToolbarButton(const ToolbarEntry& info, QWidget* parent);

    const ToolbarEntry& info() const { return m_info; }
    ToolbarCommand command() const { return m_info.command; }
    Face face() const { return m_face; }
    void setFace(Face face);

signals:
    void clicked(ToolbarCommand command);
    // Every mouse move, inside or outside (a pressed button keeps getting them).
    void mouseMoved(ToolbarCommand command);

protected:
    void paint(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ToolbarEntry m_info;
    Face m_face = Face::Normal;
    bool m_pressedInside = false;
};

} // namespace kel
