// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>
#include <QtGlobal>

namespace kel {

// The codes a window receives with the XP button's key and mouse events:
// Windows virtual-key codes (0 for keys without one), shift state as
// 1 Shift + 2 Ctrl + 4 Alt, mouse buttons as 1 left + 2 right + 4 middle.
qint16 winKeyCode(int qtKey);
qint16 winShiftState(Qt::KeyboardModifiers modifiers);
qint16 winMouseButtons(Qt::MouseButtons buttons);

} // namespace kel
