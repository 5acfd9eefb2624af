// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QStringList>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace kel::test {

// Fusion with a dark palette, as a dark desktop theme gives the programs.
inline void useDarkTheme() {
    // The Fusion style takes its colours from the application palette, so the dark palette set
    // below shows up in the grab.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xf0, 0xf0, 0xf0);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    QApplication::setPalette(dark);
}

// The contrast ratio of two colours as WCAG 2 defines it (1 to 21).
inline double contrastRatio(QColor a, QColor b) {
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) {
            // This is the sRGB linearisation of a channel in the range 0 to 1.
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 offsets bound the ratio: white against black gives 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Each visible label with text in the window whose strongest ink falls short
// of minimum against what lies behind it (the commonest colour of its area),
// as "name: ratio".
inline QStringList labelsBelowContrast(QWidget& window, double minimum) {
    // The grab's device pixel ratio converts widget coordinates into image pixels.
    const QImage shot = window.grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    QStringList failing;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(&window))
            continue;
        // The label's rectangle is mapped to window coordinates and scaled; pixels outside the
        // image are skipped below.
        const QRect area(label->mapTo(&window, QPoint(0, 0)) * scale, label->size() * scale);
        QHash<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.rect().contains(x, y))
                    ++counts[shot.pixel(x, y)];
        if (counts.isEmpty())
            continue;
        // The colour covering the most pixels of the label's area is taken as its background.
        const QRgb background =
            std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                return a.second < b.second;
            })->first;
        // The ratio starts at 1, the ratio of a colour with itself. The maximum over every colour
        // present counts as the label's strongest ink, anti-aliased pixels included.
        double best = 1;
        for (auto it = counts.keyValueBegin(); it != counts.keyValueEnd(); ++it)
            best = std::max(best, contrastRatio(QColor(background), QColor(it->first)));
        if (best < minimum)
            failing << QStringLiteral("%1 (\"%2\"): %3")
                           .arg(label->objectName(), label->text())
                           .arg(best, 0, 'f', 2);
    }
    return failing;
}

} // namespace kel::test
