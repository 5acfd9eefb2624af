// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ToolbarEntry.h"
#include "xpbutton/ControlFace.h"

class QPainter;

namespace kel {

// Draws a toolbar button's face (normal, hot or pressed) from its caption: menu items as text on
// the title band, tool buttons as text on a light panel, icons as small glyphs.
void paintFace(QPainter& painter, const ToolbarEntry& info, Face face, bool enabled);

// Colours shared by the window's artwork.
namespace palette {
inline constexpr unsigned kBandTop = 0x1d3a6b;
inline constexpr unsigned kBandBottom = 0x2f5d9f;
inline constexpr unsigned kBody = 0xe9eef5;
inline constexpr unsigned kPanel = 0xf8fafd;
inline constexpr unsigned kPanelBorder = 0x9fb3cf;
inline constexpr unsigned kInk = 0x1d3a6b;
inline constexpr unsigned kInkDisabled = 0x5e6e82;
inline constexpr unsigned kAccent = 0xf0a030;
} // namespace palette

} // namespace kel
