// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiftArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QRadialGradient>
#include <QWidget>

namespace kel::art {

namespace {

// The ink of window and button texts, and of the banner title and logo rim.
const QColor kInk(0x1d, 0x3f, 0x66);
// Disabled texts: paler, still readable on the background.
const QColor kInkDisabled(0x5e, 0x6e, 0x82);
// The accent blues of the switch, the banner's bottom strip and the background sieve.
const QColor kAccent(0x2b, 0x6c, 0xb0);
const QColor kAccentDark(0x1f, 0x52, 0x8a);
// The colour of the falling grains in the logo.
const QColor kGrain(0xe8, 0x8a, 0x1a);

// The mesh of the sieve: a grid of lines clipped to a shape.
void paintMesh(QPainter& p, const QPainterPath& shape, qreal step, const QColor& color,
               qreal width) {
    // Saving and restoring keeps the clip and pen from leaking to the caller's painter.
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    p.setPen(QPen(color, width));
    const QRectF box = shape.boundingRect();
    // Each line runs as far sideways as the box is tall, so both sets lie at 45 degrees. Starting
    // one box height left of the box covers the lower-left corner for one slope; ending one height
    // past the right edge covers the lower-right corner for the other. The step is the horizontal
    // spacing between lines.
    for (qreal x = box.left() - box.height(); x < box.right(); x += step)
        p.drawLine(QPointF(x, box.top()), QPointF(x + box.height(), box.bottom()));
    for (qreal x = box.left(); x < box.right() + box.height(); x += step)
        p.drawLine(QPointF(x, box.top()), QPointF(x - box.height(), box.bottom()));
    p.restore();
}

} // namespace

void paintBackground(QPainter& p, QRect r) {
    // A vertical gradient from a pale top to a slightly darker bottom.
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, QColor(0xf4, 0xf7, 0xfb));
    fill.setColorAt(1, QColor(0xdf, 0xe8, 0xf2));
    p.fillRect(r, fill);

    // A faint sieve in the lower right corner.
    const qreal radius = qMin(r.width(), r.height()) * 0.45;
    // The centre sits only 0.35 and 0.2 radii inside the corner, so most of the disc falls outside
    // the window. For example, a 600 by 400 window gives radius 180 and a centre 63 left of the
    // right edge and 36 above the bottom. The low alphas of 22 and 30 keep it faint.
    const QPointF centre(r.right() - radius * 0.35, r.bottom() - radius * 0.2);
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintMesh(p, disc, radius / 9, QColor(0x2b, 0x6c, 0xb0, 22), 1.2);
    p.setPen(QPen(QColor(0x2b, 0x6c, 0xb0, 30), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void paintLogo(QPainter& p, QRectF r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const qreal h = r.height();
    // Every measure is a share of r, so one drawing serves both a 16-pixel icon and the banner.
    // The rim is an ellipse across the upper band. The bowl curves from the rim's ends down toward
    // 0.78 of the height.
    const QRectF rim(r.left() + w * 0.06, r.top() + h * 0.12, w * 0.88, h * 0.24);

    QPainterPath bowl;
    bowl.moveTo(rim.left(), rim.center().y());
    bowl.cubicTo(QPointF(rim.left(), r.top() + h * 0.78), QPointF(rim.right(), r.top() + h * 0.78),
                 QPointF(rim.right(), rim.center().y()));
    bowl.closeSubpath();

    QLinearGradient fill(rim.topLeft(), QPointF(rim.left(), r.top() + h * 0.7));
    fill.setColorAt(0, QColor(0xcf, 0xe2, 0xf6));
    fill.setColorAt(1, QColor(0x8d, 0xb8, 0xe4));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(bowl);
    // The floors keep strokes visible at small sizes. For example, at w = 16 the mesh step is 2.5
    // instead of 1.78, and the rim pen is 1.2 instead of 1.14.
    paintMesh(p, bowl, qMax<qreal>(2.5, w / 9), QColor(255, 255, 255, 200),
              qMax<qreal>(0.8, w / 40));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kAccentDark, qMax<qreal>(1.0, w / 18)));
    p.drawPath(bowl);
    p.setPen(QPen(kInk, qMax<qreal>(1.2, w / 14)));
    p.drawEllipse(rim);

    // Grains falling through.
    p.setPen(Qt::NoPen);
    p.setBrush(kGrain);
    const qreal grain = qMax<qreal>(1.2, w / 16);
    // Three grains, each smaller and lower, fall below the bowl.
    p.drawEllipse(QPointF(r.left() + w * 0.42, r.top() + h * 0.74), grain, grain);
    p.drawEllipse(QPointF(r.left() + w * 0.58, r.top() + h * 0.83), grain * 0.85, grain * 0.85);
    p.drawEllipse(QPointF(r.left() + w * 0.49, r.top() + h * 0.92), grain * 0.7, grain * 0.7);
    p.restore();
}

void paintBanner(QPainter& p, QRect r, const QString& subtitle) {
    QLinearGradient fill(r.topLeft(), r.topRight());
    fill.setColorAt(0, QColor(0xff, 0xff, 0xff));
    fill.setColorAt(1, QColor(0xd6, 0xe5, 0xf5));
    p.fillRect(r, fill);
    // A 3-pixel accent strip along the bottom edge.
    p.fillRect(QRect(r.left(), r.bottom() - 2, r.width(), 3), kAccent);

    // The logo is the banner height minus 14 pixels square. For example, a 74-pixel banner gives a
    // 60-pixel logo at (12, 6), and the title starts at 12 + 60 + 12 = 84.
    const int logoSide = r.height() - 14;
    paintLogo(p, QRectF(r.left() + 12, r.top() + 6, logoSide, logoSide));

    p.save();
    QFont title = p.font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.9);
    p.setFont(title);
    p.setPen(kInk);
    const QFontMetrics titleMetrics(title);
    const int textLeft = r.left() + 12 + logoSide + 12;
    const int titleBase = r.top() + r.height() / 2 + titleMetrics.ascent() / 2 - 4;
    p.drawText(QPoint(textLeft, titleBase), QStringLiteral("Kelsieve"));

    QFont small = p.font();
    small.setBold(false);
    // This divides the enlarged title size by 1.9, bringing the subtitle back near the base font
    // size.
    small.setPointSizeF(p.fontInfo().pointSizeF() / 1.9);
    p.setFont(small);
    p.setPen(QColor(0x4a, 0x62, 0x80));
    p.drawText(QPoint(textLeft + 2, titleBase + QFontMetrics(small).height()), subtitle);
    p.restore();
}

void paintSwitch(QPainter& p, QRect r, const QString& text, bool forward, bool hot, bool focused) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(r).adjusted(1, 1, -1, -1);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, hot ? QColor(0x4a, 0x8c, 0xd0) : kAccent);
    fill.setColorAt(1, hot ? kAccent : kAccentDark);
    p.setPen(QPen(kAccentDark, 1));
    p.setBrush(fill);
    // A radius of half the height makes the ends fully round. Hot brightens both stops of the
    // gradient.
    const qreal round = box.height() / 2;
    p.drawRoundedRect(box, round, round);

    // A chevron on the side it leads to.
    const qreal arrow = box.height() * 0.22;
    // The chevron sits one radius in from the end it points to. The text box gives 1.4 radii on
    // the chevron's side and 0.6 on the other, so the text does not overlap the chevron.
    const qreal ax = forward ? box.right() - round : box.left() + round;
    const qreal dir = forward ? 1 : -1;
    QPainterPath chevron;
    chevron.moveTo(ax - dir * arrow * 0.6, box.center().y() - arrow);
    chevron.lineTo(ax + dir * arrow * 0.4, box.center().y());
    chevron.lineTo(ax - dir * arrow * 0.6, box.center().y() + arrow);
    p.setPen(QPen(Qt::white, qMax<qreal>(1.5, box.height() / 12), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(chevron);

    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    const QRectF textBox = forward ? box.adjusted(round * 0.6, 0, -round * 1.4, 0)
                                   : box.adjusted(round * 1.4, 0, -round * 0.6, 0);
    p.drawText(textBox, Qt::AlignCenter, text);

    if (focused) {
        p.setPen(QPen(QColor(255, 255, 255, 220), 1, Qt::DotLine));
        // The focus mark is a dotted outline inset by 3 pixels, with its radius reduced by 3 to
        // stay parallel to the border.
        p.drawRoundedRect(box.adjusted(3, 3, -3, -3), round - 3, round - 3);
    }
    p.restore();
}

QIcon windowIcon() {
    QIcon icon;
    // Each of the six sizes is drawn anew from the vector logo, not scaled from one pixmap.
    for (const int side : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paintLogo(p, QRectF(0, 0, side, side));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void usePanelInk(QWidget& window) {
    QPalette ink = window.palette();
    // Both roles get the panel ink in all groups, then a paler ink in the disabled group.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
        ink.setColor(role, kInk);
        ink.setColor(QPalette::Disabled, role, kInkDisabled);
    }
    window.setPalette(ink);
}

} // namespace kel::art
