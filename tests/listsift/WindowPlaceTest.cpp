// SPDX-License-Identifier: GPL-3.0-or-later
// Under a real X server and window manager (window_place_test.sh starts
// them): switching from the filter window to the compare window and back
// keeps the place on the screen, wherever the user has moved the window.
#include "SiftFixture.h"

#include <QTest>

using namespace kel;
using namespace kel::test;

namespace {

// Long enough for the window manager to have placed and framed a window
// it has just mapped, and for Qt to have heard where.
constexpr int kSettleMs = 600;

bool switchTo(QWidget& window, QWidget& from) {
    QTest::mouseClick(from.findChild<QWidget*>(QStringLiteral("windowSwitch")), Qt::LeftButton);
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::qWait(kSettleMs);
    return window.isVisible() && !from.isVisible();
}

} // namespace

class WindowPlaceTest : public QObject {
    Q_OBJECT

private slots:
    void theSwitchKeepsThePlace_data() {
        QTest::addColumn<QPoint>("movedBy");
        QTest::newRow("where the desktop put it") << QPoint();
        QTest::newRow("moved by the user") << QPoint(-90, 70);
    }
    void theSwitchKeepsThePlace() {
        QFETCH(QPoint, movedBy);
        SiftFixture sift;
        FilterWindow& filter = sift.filterWindow();
        CompareWindow& compare = sift.compareWindow();
        filter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&filter));
        QTest::qWait(kSettleMs);
        if (!movedBy.isNull()) {
            filter.move(filter.pos() + movedBy);
            QTest::qWait(kSettleMs);
        }
        const QPoint place = filter.geometry().topLeft();

        for (int round = 0; round < 2; ++round) {
            QVERIFY(switchTo(compare, filter));
            QCOMPARE(compare.geometry().topLeft(), place);
            QVERIFY(switchTo(filter, compare));
            QCOMPARE(filter.geometry().topLeft(), place);
        }
    }
};

QTEST_MAIN(WindowPlaceTest)
#include "WindowPlaceTest.moc"
