// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplashArt.h"

#include "FacePainter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kel {

namespace {

// Every text on the splash goes through this helper, so sizes are set in pixels rather than points
// and the fixed text boxes below fit the same text on any screen resolution.
QFont font(int pixelSize, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Draws one envelope filling r: a rounded outline with a faint fill, and two lines from the top
// corners to a point a tenth of the height below the centre, forming the flap. The outline's
// opacity is alpha*255 and the fill's alpha*40, so at alpha 0.25 they are 63 and 10.
void envelope(QPainter& p, QRectF r, qreal alpha) {
    p.setPen(QPen(QColor(255, 255, 255, int(alpha * 255)), 1.4));
    p.setBrush(QColor(255, 255, 255, int(alpha * 40)));
    p.drawRoundedRect(r, 2, 2);
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.center().y() + r.height() * 0.1));
    p.drawLine(r.topRight(), QPointF(r.center().x(), r.center().y() + r.height() * 0.1));
}

} // namespace

// The envelopes and the lens are placed in fractions of area, so they follow its size; the name,
// tagline and bottom line are placed in fixed pixel boxes from the edges.
void paintSplash(QPainter& p, QRect area) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(area.topLeft(), area.bottomRight());
    sky.setColorAt(0, QColor::fromRgb(palette::kBandTop));
    sky.setColorAt(1, QColor::fromRgb(palette::kBandBottom).lighter(120));
    p.fillRect(area, sky);

    // Envelopes drifting along a curve into the lens.
    // Low enough that the tagline above passes clear of the lens's rim.
    const QPointF lens(area.width() * 0.8, area.height() * 0.6);
    // Fourteen envelopes with t going from 0 to 1 in steps of 1/13. x runs from 8% to 70% of the
    // width, and the base height rises from 78% to 42%, with a sine wobble of up to 18 pixels.
    // Size and opacity grow with t: the first envelope is 16 high at alpha 0.25, the last 30 high
    // at 0.85, and each is 1.4 times as wide as it is high.
    for (int i = 0; i < 14; ++i) {
        const qreal t = i / 13.0;
        const QPointF at(area.width() * (0.08 + 0.62 * t),
                         area.height() * (0.78 - 0.36 * t) + 18 * std::sin(t * 9.0));
        const qreal size = 16 + 14 * t;
        envelope(p, QRectF(at.x(), at.y(), size * 1.4, size), 0.25 + 0.6 * t);
    }
    p.setPen(QPen(QColor::fromRgb(palette::kAccent), 9));
    p.setBrush(QColor(255, 255, 255, 50));
    // The ring has radius 54. The handle drawn next runs from 40,40 to 86,86 off the centre, along
    // the diagonal, so it starts on the ring's thick stroke.
    p.drawEllipse(lens, 54, 54);
    p.setPen(QPen(QColor::fromRgb(palette::kAccent), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(lens + QPointF(40, 40), lens + QPointF(86, 86));
    p.setPen(Qt::white);
    p.setFont(font(17, true));
    // The sign is centred in a 100 x 24 box around the lens centre.
    p.drawText(QRectF(lens.x() - 50, lens.y() - 12, 100, 24), Qt::AlignCenter, QStringLiteral("@"));

    p.setPen(Qt::white);
    p.setFont(font(44, true));
    // The name sits in a fixed box at the top left; the tagline's box below it widens with the
    // area, ending 10 pixels short of the right edge.
    p.drawText(QRect(36, 30, 400, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelvane"));
    p.setPen(QColor(0xdf, 0xe8, 0xf5));
    p.setFont(font(15));
    p.drawText(QRect(38, 92, area.width() - 48, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate(
                   "kel::SplashArt", "Extract all email addresses from Internet Temporary Files."));
    p.setFont(font(11));
    // The bottom line sits 34 pixels above the lower edge. SplashWindow draws its progress text in
    // the same band, right-aligned.
    p.drawText(QRect(38, area.height() - 34, 520, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate(
                   "kel::SplashArt",
                   "Version 1.58  \xC2\xB7  \xC2\xA9 Kelvane Software  \xC2\xB7  kelvane.example"));
}

} // namespace kel
