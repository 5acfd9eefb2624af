// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFitProbe.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

namespace kel::test {

namespace {

// Records the text runs; everything else is dropped.
class TextRecordingEngine final : public QPaintEngine {
public:
    // Claiming every feature lets QPainter hand its drawing calls straight to these overrides.
    TextRecordingEngine() : QPaintEngine(AllFeatures) {}

    // begin and end always succeed, and every drawing other than text is ignored.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}

    // Blank runs, such as runs of spaces only, are skipped so they can neither be cut nor overlap
    // anything.
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        if (item.text().trimmed().isEmpty())
            return;
        // deviceTransform maps the painter's coordinates to the recorder's pixels, so runs painted
        // by child widgets end up in the top widget's coordinates.
        const QTransform toDevice = painter()->deviceTransform();
        // The ink, not the line box: a title's descent may reach into the
        // line below it without touching a glyph there.
        const QRectF glyphs =
            QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(at);
        // With a system clip, the room is its bounding rectangle; without one, the run's own ink
        // is taken as its room. Any clip the painter set itself then narrows the room further.
        QRectF room = systemClip().isEmpty() ? QRectF(glyphs) : QRectF(systemClip().boundingRect());
        if (painter()->hasClipping())
            room &= toDevice.mapRect(painter()->clipBoundingRect());
        // Each entry holds the text, its ink rectangle in device pixels and its room.
        texts.push_back({item.text(), toDevice.mapRect(glyphs), room});
    }

    std::vector<DrawnText> texts;
};

// A paint device the size of the widget, reporting 96 dpi and a pixel ratio of 1, so each recorded
// pixel is one logical pixel of the widget.
class TextRecorder final : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : m_size(size) {}
    // paintEngine is const but must return a writable engine, which is why m_engine is mutable.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<DrawnText>& texts() { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a ratio of 1, the scaled ratio is the scale factor itself.
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
    mutable TextRecordingEngine m_engine;
};

// Formats a rectangle as "x,y wxh" with one decimal, for example "10.0,2.5 80.0x14.0".
QString shown(const QRectF& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

} // namespace

// render paints the widget and its children through the recording engine. The texts are moved out
// before the recorder is destroyed.
std::vector<DrawnText> drawnTexts(QWidget& widget) {
    TextRecorder recorder(widget.size());
    widget.render(&recorder);
    return std::move(recorder.texts());
}

QStringList textFaults(QWidget& widget) {
    // A one-pixel tolerance: for example, ink whose left edge is at 9.5 while its room starts at
    // 10 is not reported.
    constexpr qreal kSlack = 1.0;
    const std::vector<DrawnText> texts = drawnTexts(widget);
    QStringList faults;
    std::vector<QRectF> visible;
    for (const DrawnText& t : texts) {
        // visible gets an entry for every run, even hidden ones, so its indices match those of
        // texts in the pair loop below.
        visible.push_back(t.area & t.room);
        // Scrolled out of sight, as a list's rows below its view.
        if (visible.back().isEmpty())
            continue;
        // Only the width counts: a line's descent may reach into the
        // control's border without hiding a glyph.
        if (t.area.left() < t.room.left() - kSlack || t.area.right() > t.room.right() + kSlack)
            faults << QStringLiteral("\"%1\" at %2 is cut to %3")
                          .arg(t.text, shown(t.area), shown(t.room));
    }
    // Each pair of runs is compared once. An overlap counts only when it is more than one pixel
    // wide and more than one pixel high, so runs that merely touch do not count, and hidden runs,
    // whose visible part is empty, never overlap anything.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const QRectF both = visible[i] & visible[j];
            if (both.width() > kSlack && both.height() > kSlack)
                faults << QStringLiteral("\"%1\" at %2 overlaps \"%3\" at %4")
                              .arg(texts[i].text, shown(texts[i].area), texts[j].text,
                                   shown(texts[j].area));
        }
    // Cut runs are listed first in paint order, then overlapping pairs.
    return faults;
}

} // namespace kel::test
