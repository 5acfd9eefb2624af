// SPDX-License-Identifier: GPL-3.0-or-later
#include "FacePainter.h"

#include <QPainter>
#include <QPainterPath>

namespace kel {

namespace {

// The palette values are 0xRRGGBB with a zero top byte, and fromRgb ignores the alpha byte, so
// these colours always come out opaque.
QColor rgb(unsigned value) {
    return QColor::fromRgb(value);
}

// A pixel size keeps the captions the same height in pixels on any screen DPI. If the named family
// is missing, Qt substitutes another font.
QFont captionFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void paintMenuItem(QPainter& p, const ToolbarEntry& info, Face face, QRect r) {
    // Menu items have no panel. Only the hot and pressed faces get a rounded highlight, inset by 1
    // px at the sides and 2 px at the top and bottom.
    if (face != Face::Normal) {
        p.setPen(Qt::NoPen);
        p.setBrush(face == Face::Pressed ? QColor(16, 40, 80, 200) : QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(r).adjusted(1, 2, -1, -2), 4, 4);
    }
    p.setFont(captionFont(12, true));
    p.setPen(face == Face::Pressed ? QColor(0xff, 0xd7, 0x6a)
             : face == Face::Hot   ? QColor(Qt::white)
                                   : QColor(0xdf, 0xe8, 0xf5));
    p.drawText(r, Qt::AlignCenter, info.caption);
}

void paintPanel(QPainter& p, QRectF r, Face face) {
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    // The pressed fill runs from darker at the top to lighter at the bottom, which gives a sunken
    // look. Normal and hot run from white down to the panel colour or a warm tint.
    if (face == Face::Pressed) {
        fill.setColorAt(0, QColor(0xcf, 0xdb, 0xeb));
        fill.setColorAt(1, QColor(0xe4, 0xeb, 0xf5));
    } else {
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, face == Face::Hot ? QColor(0xfd, 0xf1, 0xdc) : rgb(palette::kPanel));
    }
    p.setBrush(fill);
    p.setPen(QPen(face == Face::Hot ? rgb(palette::kAccent) : rgb(palette::kPanelBorder), 1));
    // The half-pixel inset keeps the 1 px border inside r and crisp when antialiasing is on.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

void paintQueueGlyph(QPainter& p, ToolbarCommand command, QRectF box) {
    p.setPen(QPen(rgb(palette::kInk), 1.2));
    p.setBrush(Qt::NoBrush);
    // Each queue command has its own glyph. Any command not named here gets the cross.
    switch (command) {
    case ToolbarCommand::InternetTempFiles: // a globe
        p.drawEllipse(box);
        // The inner ellipse keeps 40% of the width, with 30% cut from each side, and draws a
        // meridian across the globe.
        p.drawEllipse(box.adjusted(box.width() * 0.3, 0, -box.width() * 0.3, 0));
        p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
        break;
    case ToolbarCommand::AddFiles: { // a page with a folded corner
        QPainterPath page;
        page.moveTo(box.left() + 1, box.top());
        page.lineTo(box.right() - 3, box.top());
        page.lineTo(box.right(), box.top() + 3);
        page.lineTo(box.right(), box.bottom());
        page.lineTo(box.left() + 1, box.bottom());
        page.closeSubpath();
        p.drawPath(page);
        break;
    }
    case ToolbarCommand::AddFolder: // a folder
        // The folder's body starts 3 px down, and the two lines above it form the tab.
        p.drawRect(box.adjusted(0, 3, 0, 0));
        p.drawLine(QPointF(box.left(), box.top() + 3), QPointF(box.left() + 4, box.top()));
        p.drawLine(QPointF(box.left() + 4, box.top()), QPointF(box.left() + 7, box.top() + 3));
        break;
    default: // a cross
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.bottomLeft(), box.topRight());
        break;
    }
}

void paintToolButton(QPainter& p, const ToolbarEntry& info, Face face, QRect r) {
    paintPanel(p, r, face);
    QRect text = r;
    // A pressed face moves the text and glyph by one pixel down and right, while the panel stays
    // in place.
    if (face == Face::Pressed)
        text.translate(1, 1);
    if (info.kind == ToolbarEntry::Kind::QueueButton) {
        // The glyph is a square with side equal to the height minus 8, placed 6 px from the left
        // and 4 px from the top. The text starts 4 px after it. For example, a button 24 px high
        // gets a 16 px glyph and text from x = 26.
        const qreal side = r.height() - 8;
        paintQueueGlyph(p, info.command, QRectF(text.left() + 6, text.top() + 4, side, side));
        text.setLeft(text.left() + 6 + int(side) + 4);
    }
    p.setFont(captionFont(info.kind == ToolbarEntry::Kind::QueueButton ? 9 : 10, true));
    p.setPen(rgb(palette::kInk));
    p.drawText(text,
               info.kind == ToolbarEntry::Kind::QueueButton ? Qt::AlignVCenter | Qt::AlignLeft
                                                            : Qt::AlignCenter,
               info.caption);
}

void paintIcon(QPainter& p, const ToolbarEntry& info, Face face, QRect r) {
    paintPanel(p, r, face);
    const QRectF in = QRectF(r).adjusted(4, 4, -4, -4);
    p.setPen(Qt::NoPen);
    p.setBrush(face == Face::Hot ? rgb(palette::kAccent) : rgb(palette::kInk));
    if (info.kind == ToolbarEntry::Kind::BarIcon) {
        // A bar icon has three bars at one third, two thirds and the full height. Each is one
        // third of the width minus 1 px, which leaves a gap between them.
        const qreal w = in.width() / 3;
        for (int i = 0; i < 3; ++i) {
            const qreal h = in.height() * (i + 1) / 3;
            p.drawRect(QRectF(in.left() + i * w, in.bottom() - h, w - 1, h));
        }
        return;
    }
    // An arrow along the icon's longer side, pointing towards the list it feeds.
    QPolygonF arrow;
    const QPointF c = in.center();
    // A square or tall icon gets a vertical arrow with a head that is min(width, height/2) long.
    // ExportProcessed points up, and every other command points down. The shaft is one third of
    // the width, centred, and fills the rest of the length.
    if (in.height() >= in.width()) {
        const qreal head = std::min(in.width(), in.height() / 2);
        const bool up = info.command == ToolbarCommand::ExportProcessed; // exports out of the list
        const qreal tip = up ? in.top() : in.bottom();
        const qreal base = up ? in.top() + head : in.bottom() - head;
        arrow << QPointF(c.x(), tip) << QPointF(in.left(), base) << QPointF(in.right(), base);
        p.drawPolygon(arrow);
        p.drawRect(QRectF(c.x() - in.width() / 6, up ? base : in.top(), in.width() / 3,
                          in.height() - head));
    } else {
        // A wide icon gets an arrow pointing left, with a head as long as the icon is high and the
        // shaft filling the rest of the width.
        arrow << QPointF(in.left(), c.y()) << QPointF(in.left() + in.height(), in.top())
              << QPointF(in.left() + in.height(), in.bottom());
        p.drawPolygon(arrow);
        p.drawRect(QRectF(in.left() + in.height(), c.y() - in.height() / 6,
                          in.width() - in.height(), in.height() / 3));
    }
}

void paintWindowButton(QPainter& p, const ToolbarEntry& info, Face face, QRect r) {
    if (face != Face::Normal) {
        p.setPen(Qt::NoPen);
        // Only Close turns red when hot or pressed. The other window buttons get a faint white
        // highlight.
        p.setBrush(info.command == ToolbarCommand::Close ? QColor(0xd9, 0x3b, 0x3b)
                                                         : QColor(255, 255, 255, 60));
        p.drawRoundedRect(QRectF(r), 2, 2);
    }
    p.setPen(QPen(Qt::white, 1.5));
    const QRectF in = QRectF(r).adjusted(4, 4, -4, -4);
    // Minimize draws a line along the bottom, and any other window command draws a cross.
    if (info.command == ToolbarCommand::Minimize) {
        p.drawLine(QPointF(in.left(), in.bottom()), in.bottomRight());
    } else {
        p.drawLine(in.topLeft(), in.bottomRight());
        p.drawLine(in.bottomLeft(), in.topRight());
    }
}

} // namespace

void paintFace(QPainter& painter, const ToolbarEntry& info, Face face, bool enabled) {
    // The face is drawn from the origin at the size stored in geometry, so the painter must
    // already be in the button's own coordinates.
    const QRect r(QPoint(0, 0), info.geometry.size());
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled face is drawn at 0.55 opacity. Opacity is set back to 1.0 at the end so that
    // later painting on the same painter is not faded.
    painter.setOpacity(enabled ? 1.0 : 0.55);
    switch (info.kind) {
    case ToolbarEntry::Kind::WindowButton:
        paintWindowButton(painter, info, face, r);
        break;
    case ToolbarEntry::Kind::MenuItem:
        paintMenuItem(painter, info, face, r);
        break;
    case ToolbarEntry::Kind::ToolButton:
    case ToolbarEntry::Kind::QueueButton:
        paintToolButton(painter, info, face, r);
        break;
    case ToolbarEntry::Kind::ArrowIcon:
    case ToolbarEntry::Kind::BarIcon:
        paintIcon(painter, info, face, r);
        break;
    }
    painter.setOpacity(1.0);
}

} // namespace kel
