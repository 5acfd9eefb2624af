// SPDX-License-Identifier: GPL-3.0-or-later
// Under a dark desktop theme every text on the window's painted panels stays
// readable against what lies behind it.
#include "FixtureSlot.h"
#include "LabelContrast.h"
#include "MainWindowFixture.h"
#include "dialogs/PathText.h"

#include <QLabel>
#include <QTest>

using namespace kel;
using kel::test::FixtureSlot;
using kel::test::MainWindowFixture;

class DarkThemeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { kel::test::useDarkTheme(); }
    void init() { m_fixture.make(); }
    void cleanup() { m_fixture.drop(); }

    void everyLabelStandsOutFromItsPanel();

private:
    FixtureSlot<MainWindowFixture> m_fixture;
};

void DarkThemeTest::everyLabelStandsOutFromItsPanel() {
    MainWindow& window = m_fixture->form();
    QVERIFY(QApplication::palette().color(QPalette::WindowText).lightness() > 200);
    // The counters carry numbers and times once a search has run.
    const QString file = m_fixture->write(QStringLiteral("in/a.txt"), "a@example.zz\n");
    window.queuePaths({pathBytes(file)});
    window.startSearch();
    QTRY_VERIFY(!window.isBusy());
    QVERIFY(!window.counterLabel(MainWindow::Counter::EmailsFound)->text().isEmpty());

    const QStringList failing = kel::test::labelsBelowContrast(window, 4.5);
    QVERIFY2(failing.isEmpty(), qPrintable(failing.join(QStringLiteral("; "))));
}

QTEST_MAIN(DarkThemeTest)
#include "DarkThemeTest.moc"
