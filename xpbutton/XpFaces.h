// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "xpbutton/ControlFace.h"

#include <QImage>

namespace kel {

// The five face pictures of the XP button, in the order of their indices.
inline constexpr int kFaceNormal = static_cast<int>(Face::Normal);
inline constexpr int kFacePressed = static_cast<int>(Face::Pressed);
inline constexpr int kFaceDisabled = static_cast<int>(Face::Disabled);
inline constexpr int kFaceHot = static_cast<int>(Face::Hot);
inline constexpr int kFaceDefault = static_cast<int>(Face::Default);
inline constexpr int kFaceCount = 5;
inline constexpr int kFaceWidth = 18;
inline constexpr int kFaceHeight = 21;

// The picture of one face, 18 x 21 pixels with transparent rounded corners;
// a null image for an index outside 0 to 4.
QImage xpFacePicture(int face);

} // namespace kel
