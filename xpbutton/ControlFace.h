// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kel {

// The faces a hand-painted button shows, for the toolbar buttons and the XP
// buttons alike; the order is that of the XP button's face pictures.
enum class Face { Normal, Pressed, Disabled, Hot, Default };

} // namespace kel
