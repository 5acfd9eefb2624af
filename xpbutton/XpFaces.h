// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace kel {

// The five face pictures of the XP button, in the order of their indices.
inline constexpr int kFaceNormal = 0;
inline constexpr int kFacePressed = 1;
inline constexpr int kFaceDisabled = 2;
inline constexpr int kFaceHot = 3;
inline constexpr int kFaceDefault = 4;
inline constexpr int kFaceCount = 5;
inline constexpr int kFaceWidth = 18;
inline constexpr int kFaceHeight = 21;

// The picture of one face, 18 x 21 pixels with transparent rounded corners;
// a null image for an index outside 0 to 4.
QImage xpFacePicture(int face);

} // namespace kel
