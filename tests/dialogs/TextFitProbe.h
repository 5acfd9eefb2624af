// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace kel::test {

// One run of text as a widget painted it, in the widget's pixels: where its
// ink lies, and the room it had (the clip it was painted under).
struct DrawnText {
    QString text;
    QRectF area;
    QRectF room;
};

// Paints the widget and its visible children into a recording device and
// returns every text run they drew, whether a label, a button or a picture
// painted it.
std::vector<DrawnText> drawnTexts(QWidget& widget);

// The texts of the widget that do not fit: a run in sight that reaches past
// its room sideways by more than a pixel (cut off on the screen), or two runs
// whose visible parts lie over each other.
QStringList textFaults(QWidget& widget);

} // namespace kel::test

// In a Qt test function: fails with the list of faults when a text of the
// widget does not fit.
#define expectFit(widget)                                                                          \
    do {                                                                                           \
        const QStringList faults = kel::test::textFaults(widget);                                  \
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));                                \
    } while (false)
