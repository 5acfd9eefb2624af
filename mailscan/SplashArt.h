// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QPainter;

namespace kel {

// The splash and about artwork: the product name, its tagline, a field of
// envelopes flowing into a lens, and the copyright line.
void paintSplash(QPainter& painter, QRect area);

} // namespace kel
