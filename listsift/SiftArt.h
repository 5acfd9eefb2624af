// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace kel::art {

// Kelsieve's own artwork, drawn in code.
void paintBackground(QPainter& p, QRect r);
// The sieve: a bowl with a mesh and a few grains falling through.
void paintLogo(QPainter& p, QRectF r);
// The band at the top of a filter window, with the logo and the name.
void paintBanner(QPainter& p, QRect r, const QString& subtitle);
// The picture that switches between the filter windows; forward points right.
void paintSwitch(QPainter& p, QRect r, const QString& text, bool forward, bool hot, bool focused);
QIcon windowIcon();
// The texts on a window painted with paintBackground take their ink from it,
// whatever the desktop's colour scheme: light in a dark one would vanish.
void usePanelInk(QWidget& window);

} // namespace kel::art
