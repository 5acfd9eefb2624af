// SPDX-License-Identifier: GPL-3.0-or-later
#include "xpbutton/XpFaces.h"

#include <QLinearGradient>
#include <QPainter>
#include <array>

namespace kel {

namespace {

// A face is a rounded frame around a vertical gradient, with a bevel ring
// just inside the frame: one pixel for the quiet faces, two for the glow of
// the hot and default faces.
struct FaceLook {
    // Colour of the outermost one-pixel rectangle; roundCorner uses it again to shade the corner
    // pixels.
    QColor frame;
    // Stops of the vertical gradient that fills the interior, running from y = 1 down to the
    // bottom row.
    QGradientStops fill;
    QGradientStops ring;
    // Number of nested one-pixel rectangles drawn with the ring gradient, the first lying one
    // pixel inside the frame.
    int ringWidth;
};

// Keeps the pairs in the order written; every list in lookOf is written with ascending positions.
QGradientStops stops(std::initializer_list<std::pair<qreal, QColor>> list) {
    QGradientStops out;
    for (const auto& [at, colour] : list)
        out.append({at, colour});
    return out;
}

// Any index not named below, kFaceNormal included, takes the default look: raised fill with a
// one-pixel bevel. The hot and default faces share the frame and raised fill and differ only in
// their two-pixel glow ring.
FaceLook lookOf(int face) {
    const QColor frame(0, 60, 116);
    const QGradientStops raised = stops({{0.0, QColor(255, 255, 255)},
                                         {0.25, QColor(252, 252, 250)},
                                         {0.75, QColor(240, 239, 234)},
                                         {1.0, QColor(226, 222, 212)}});
    const QGradientStops bevel = stops(
        {{0.0, QColor(255, 255, 255)}, {0.6, QColor(243, 242, 237)}, {1.0, QColor(214, 208, 197)}});
    switch (face) {
    case kFacePressed:
        return {frame,
                stops({{0.0, QColor(209, 206, 197)},
                       {0.3, QColor(226, 224, 216)},
                       {1.0, QColor(236, 235, 229)}}),
                stops({{0.0, QColor(190, 186, 174)}, {1.0, QColor(240, 239, 233)}}), 1};
    case kFaceDisabled:
        // One stop gives a flat fill and a flat ring of the same colour, inside a lighter frame.
        return {QColor(201, 199, 186), stops({{0.0, QColor(245, 244, 234)}}),
                stops({{0.0, QColor(245, 244, 234)}}), 1};
    case kFaceHot:
        return {frame, raised,
                stops({{0.0, QColor(255, 240, 207)},
                       {0.08, QColor(253, 216, 137)},
                       {0.5, QColor(250, 200, 105)},
                       {0.92, QColor(248, 179, 48)},
                       {1.0, QColor(229, 151, 0)}}),
                2};
    case kFaceDefault:
        return {frame, raised,
                stops({{0.0, QColor(206, 231, 255)},
                       {0.08, QColor(188, 212, 246)},
                       {0.5, QColor(165, 192, 240)},
                       {0.92, QColor(137, 173, 228)},
                       {1.0, QColor(105, 130, 238)}}),
                2};
    default:
        return {frame, raised, bevel, 1};
    }
}

// Straight per-channel mix of red, green and blue with an opaque result: amount 1 gives over and 0
// gives under. For example, a red of 0 over a red of 1.0 at 0.75 gives 0.25.
QColor blend(QColor over, QColor under, qreal amount) {
    return QColor::fromRgbF(over.redF() * amount + under.redF() * (1 - amount),
                            over.greenF() * amount + under.greenF() * (1 - amount),
                            over.blueF() * amount + under.blueF() * (1 - amount));
}

QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(alpha);
    return colour;
}

// Rounds one corner pixel by pixel: the outermost pixel goes, its two
// neighbours on the frame fade, and the pixel inside the bend joins the frame.
void roundCorner(QImage& image, int x0, int y0, int dx, int dy, const QColor& frame) {
    // dx and dy of ±1 turn inward offsets into image coordinates, so one routine serves all four
    // corners; for the top-right corner (x0 17, dx −1), at(1, 0) is (16, 0).
    auto at = [&](int i, int j) {
        return QPoint(x0 + i * dx, y0 + j * dy);
    };
    image.setPixelColor(at(0, 0), Qt::transparent);
    image.setPixelColor(at(1, 0), withAlpha(frame, 0.35));
    image.setPixelColor(at(0, 1), withAlpha(frame, 0.35));
    // Reads the pixel after the ring has painted it, so the result mixes the frame with whatever
    // that face's ring left there.
    image.setPixelColor(at(1, 1), blend(frame, image.pixelColor(at(1, 1)), 0.75));
}

QImage paintFace(const FaceLook& look) {
    QImage image(kFaceWidth, kFaceHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int right = kFaceWidth - 1;
    const int bottom = kFaceHeight - 1;
    {
        QPainter p(&image);
        QLinearGradient fill(0, 1, 0, bottom);
        fill.setStops(look.fill);
        p.fillRect(QRect(1, 1, kFaceWidth - 2, kFaceHeight - 2), fill);

        QLinearGradient ring(0, 1, 0, bottom);
        ring.setStops(look.ring);
        p.setPen(QPen(QBrush(ring), 1));
        for (int k = 1; k <= look.ringWidth; ++k)
            p.drawRect(k, k, right - 2 * k, bottom - 2 * k);

        p.setPen(look.frame);
        p.drawRect(0, 0, right, bottom);
    }
    roundCorner(image, 0, 0, 1, 1, look.frame);
    roundCorner(image, right, 0, -1, 1, look.frame);
    roundCorner(image, 0, bottom, 1, -1, look.frame);
    roundCorner(image, right, bottom, -1, -1, look.frame);
    // The corner edits are made on straight-alpha pixels; only the finished picture is converted
    // to the premultiplied format.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage xpFacePicture(int face) {
    // All five faces are painted once, on the first call, under the language's rule for
    // initialising a function-local static; later calls return from this array.
    static const std::array<QImage, kFaceCount> faces = [] {
        std::array<QImage, kFaceCount> all;
        for (int i = 0; i < kFaceCount; ++i)
            all[std::size_t(i)] = paintFace(lookOf(i));
        return all;
    }();
    // An out-of-range index returns a null image and never indexes the array.
    if (face < 0 || face >= kFaceCount)
        return {};
    return faces[std::size_t(face)];
}

} // namespace kel
