// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowArt.h"

#include "FacePainter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace kel::art {

namespace {
// Takes a 0xRRGGBB value from the palette. QColor::fromRgb ignores any alpha byte, so the colour
// is always opaque; translucent colours are built with QColor directly.
QColor rgb(unsigned value) {
    return QColor::fromRgb(value);
}
// Height in pixels of the gradient title band. The 2-pixel accent line is drawn right under it, at
// rows 58 and 59.
constexpr int kBandHeight = 58;

// Uses a pixel size, not a point size, so captions keep the same size in pixels as the fixed
// layout whatever the screen's DPI.
QFont uiFont(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Draws a 1-pixel border with 6-pixel round corners. Callers pass rectangles on half-pixel
// coordinates such as 14.5, so the antialiased border covers one row of pixels instead of blurring
// over two.
void panel(QPainter& p, QRectF r) {
    p.setPen(QPen(rgb(palette::kPanelBorder), 1));
    p.setBrush(rgb(palette::kPanel));
    p.drawRoundedRect(r, 6, 6);
}
} // namespace

void paintBackground(QPainter& p, QSize size) {
    // The hint stays set on p after this returns, so the caller's later painting on the same
    // painter is antialiased too.
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), size), rgb(palette::kBody));
    // The gradient runs from y 0 to y 58, so the band's top and bottom rows get the two palette
    // colours exactly.
    QLinearGradient band(0, 0, 0, kBandHeight);
    band.setColorAt(0, rgb(palette::kBandTop));
    band.setColorAt(1, rgb(palette::kBandBottom));
    p.fillRect(QRect(0, 0, size.width(), kBandHeight), band);
    p.fillRect(QRect(0, kBandHeight, size.width(), 2), rgb(palette::kAccent));
    // Panels behind the option boxes, the left tools, the lists and the counters.
    panel(p, QRectF(146.5, 84.5, 448, 72));
    panel(p, QRectF(14.5, 92.5, 146, 182));
    panel(p, QRectF(14.5, 284.5, 418, 258));
    panel(p, QRectF(436.5, 300.5, 306, 242));
    panel(p, QRectF(634.5, 92.5, 114, 204));
    // The frame is drawn last, over everything else. Its rectangle is offset by 0.5 and shrunk by
    // 1, so the line falls on the window's outermost pixels and not half outside them.
    p.setPen(QPen(rgb(palette::kBandTop), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
}

// The envelope spans r.left()+2 to +32. The lens is centred at +30 with radius 7, reaching +37,
// and the handle ends at +40. The name therefore starts at +44 to clear them.
void paintLogo(QPainter& p, QRect r) {
    // An envelope with a magnifying lens over it, and the product name.
    const QRectF env(r.left() + 2, r.top() + 8, 30, 21);
    p.setPen(QPen(Qt::white, 1.6));
    p.setBrush(QColor(255, 255, 255, 30));
    p.drawRoundedRect(env, 2, 2);
    // The two lines from the top corners down to 2 px below the centre form the envelope's flap.
    p.drawLine(env.topLeft(), QPointF(env.center().x(), env.center().y() + 2));
    p.drawLine(env.topRight(), QPointF(env.center().x(), env.center().y() + 2));
    p.setPen(QPen(rgb(palette::kAccent), 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(env.right() - 2, env.bottom() - 1), 7, 7);
    p.drawLine(QPointF(env.right() + 3, env.bottom() + 4),
               QPointF(env.right() + 8, env.bottom() + 9));
    p.setPen(Qt::white);
    p.setFont(uiFont(19, true));
    p.drawText(QRect(r.left() + 44, r.top(), r.width() - 44, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Kelvane"));
    // The tagline sits under the name, starting at r.top()+27 in a 14-pixel row, and one pixel
    // further right than the name.
    p.setPen(QColor(0xdf, 0xe8, 0xf5));
    p.setFont(uiFont(9));
    p.drawText(QRect(r.left() + 45, r.top() + 27, r.width() - 45, 14),
               Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("kel::WindowArt", "Email Extractor"));
}

void paintDragHandle(QPainter& p, QRect r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    // Six dots in three columns and two rows, 5 px apart, starting at (8, 10). The last column is
    // at x+18, so the caption starts at +28, clear of them.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            p.drawEllipse(QPointF(r.left() + 8 + i * 5, r.top() + 10 + j * 5), 1.3, 1.3);
    p.setPen(QColor(0xdf, 0xe8, 0xf5));
    p.setFont(uiFont(11));
    p.drawText(
        r.adjusted(28, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
        QCoreApplication::translate("kel::WindowArt",
                                    "Kelvane \xE2\x80\x94 find every email address in your files"));
}

void paintTab(QPainter& p, QRect r, const QString& caption, bool active) {
    p.setPen(QPen(rgb(palette::kPanelBorder), 1));
    p.setBrush(active ? QColor(Qt::white) : rgb(palette::kBody));
    // The bottom is pushed 3 px below r, so the lower rounded corners fall under the tab's
    // rectangle and only the top corners show round inside it.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, 3), 4, 4);
    // An active tab is drawn white with bold ink text. An inactive tab takes the body colour, with
    // normal-weight grey-blue text.
    p.setPen(active ? rgb(palette::kInk) : QColor(0x5a, 0x6b, 0x85));
    p.setFont(uiFont(11, active));
    p.drawText(r, Qt::AlignCenter, caption);
}

void paintPencil(QPainter& p, QRect r) {
    // The pencil is a slanted five-point outline running from its tip at the bottom left to its
    // end at the top right, inside r shrunk by 2 px on each side.
    const QRectF in = QRectF(r).adjusted(2, 2, -2, -2);
    p.setPen(QPen(rgb(palette::kInk), 1.2));
    p.setBrush(rgb(palette::kAccent));
    QPolygonF body;
    body << in.bottomLeft() << QPointF(in.left() + 3, in.bottom() - 1) << in.topRight()
         << QPointF(in.right() - 2, in.top() - 1) << QPointF(in.left() + 1, in.bottom() - 3);
    p.drawPolygon(body);
}

void paintQueueIcon(QPainter& p, QRect r) {
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(palette::kInk));
    // Three bars 2.4 px tall, 4 px apart, starting 2 px down and inset 1 px on each side. They
    // need r to be about 13 px tall, since 2 + 8 + 2.4 = 12.4.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(r.left() + 1, r.top() + 2 + i * 4, r.width() - 2, 2.4), 1, 1);
}

void paintMagnifier(QPainter& p, QRect r) {
    p.setPen(QPen(rgb(palette::kInk), 3));
    p.setBrush(QColor(255, 255, 255, 200));
    // For a 40-px-wide r: radius 12, centre at (left+16, top+16). The handle starts at (+25, +25),
    // just outside the ring because 0.75·√2 ≈ 1.06 radii, and runs to 3 px inside the bottom-right
    // corner.
    const qreal radius = r.width() * 0.3;
    const QPointF c(r.left() + radius + 4, r.top() + radius + 4);
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(rgb(palette::kAccent), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(radius * 0.75, radius * 0.75), QPointF(r.right() - 3, r.bottom() - 3));
}

void paintBusyFrame(QPainter& p, QRect r, int frame) {
    const QPointF c = QRectF(r).center();
    // Twelve dots, 30° apart, on a ring whose radius is 36% of r's shorter side. They start at the
    // top (−π/2) and go clockwise, because y grows downward.
    const qreal ring = std::min(r.width(), r.height()) * 0.36;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        const qreal angle = i * std::numbers::pi / 6 - std::numbers::pi / 2;
        // Adding 12 keeps the remainder non-negative for frames 0 to 11. For example, frame 2 and
        // dot 5 give (2−5+12)%12 = 9.
        const int age = (frame - i + 12) % 12; // 0: lit now
        QColor dot = rgb(palette::kInk);
        // Dots behind the lit one fade by 0.08 per frame, from 0.62 at age 1 to 0.14 at age 7.
        // From age 8 on, 0.7−0.64 = 0.06 is raised to the 0.12 floor. The lit dot takes the accent
        // colour instead.
        dot.setAlphaF(age == 0 ? 1.0 : std::max(0.12, 0.7 - age * 0.08));
        p.setBrush(age == 0 ? rgb(palette::kAccent) : dot);
        p.drawEllipse(c + QPointF(std::cos(angle) * ring, std::sin(angle) * ring), 3.2, 3.2);
    }
}

void paintScrollButton(QPainter& p, QRect r, int picture) {
    // Odd pictures are pressed and pictures below 2 point up. So 3 is pressed and pointing down.
    const bool pressed = picture == 1 || picture == 3;
    const bool up = picture < 2;
    p.setPen(QPen(rgb(palette::kPanelBorder), 1));
    p.setBrush(pressed ? QColor(0xcf, 0xdb, 0xeb) : QColor(Qt::white));
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const QRectF in =
        QRectF(r).adjusted(4, 5, -4, -5).translated(pressed ? 0.5 : 0, pressed ? 0.5 : 0);
    QPolygonF arrow;
    if (up)
        arrow << QPointF(in.center().x(), in.top()) << in.bottomLeft() << in.bottomRight();
    else
        arrow << in.topLeft() << in.topRight() << QPointF(in.center().x(), in.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(palette::kInk));
    p.drawPolygon(arrow);
}

void paintUnderline(QPainter& p, QRect r) {
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(palette::kAccent));
    p.drawRoundedRect(QRectF(r), 2, 2);
}

} // namespace kel::art
