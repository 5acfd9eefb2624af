// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace kel {

// Shows the window un-minimized on top and asks for the focus, as a second
// start of the program expects.
void bringForward(QWidget* window);

} // namespace kel
