// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QPainter;

namespace kel::art {

// The window's own artwork, drawn in code.
void paintBackground(QPainter& p, QSize size);
void paintLogo(QPainter& p, QRect r);
void paintDragHandle(QPainter& p, QRect r);
void paintTab(QPainter& p, QRect r, const QString& caption, bool active);
void paintPencil(QPainter& p, QRect r);
void paintQueueIcon(QPainter& p, QRect r);
void paintMagnifier(QPainter& p, QRect r);
// Frame 0 to 11 of the busy animation: a ring of dots, one of them lit.
void paintBusyFrame(QPainter& p, QRect r, int frame);
// 0 up released, 1 up pressed, 2 down released, 3 down pressed.
void paintScrollButton(QPainter& p, QRect r, int picture);
void paintUnderline(QPainter& p, QRect r);

} // namespace kel::art
