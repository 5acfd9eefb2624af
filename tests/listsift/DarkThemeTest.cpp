// SPDX-License-Identifier: GPL-3.0-or-later
// Under a dark desktop theme every text on Kelsieve's painted windows stays
// readable against what lies behind it.
#include "AboutWindow.h"
#include "LabelContrast.h"
#include "LinksWindow.h"
#include "SiftFixture.h"

#include <QNetworkProxy>
#include <QTest>

using namespace kel;
using kel::test::SiftFixture;

// Each test function gets a fresh fixture from init and loses it in cleanup, so every window is
// built anew under the theme applied once in initTestCase.
class DarkThemeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // The theme is applied here, before init builds any fixture, so every window created later
        // starts with the dark palette.
        kel::test::useDarkTheme();
    }
    void init() { m_sift = std::make_unique<SiftFixture>(); }
    void cleanup() { m_sift.reset(); }

    void everyLabelStandsOutFromItsWindow();

private:
    std::unique_ptr<SiftFixture> m_sift;
};

void DarkThemeTest::everyLabelStandsOutFromItsWindow() {
    // Lightness above 200 of 255 shows the dark palette is really in effect; otherwise the
    // contrast check below would be measuring a light theme.
    QVERIFY(QApplication::palette().color(QPalette::WindowText).lightness() > 200);
    // Each name only labels the failure message, e.g. "about: first label; second label".
    const std::pair<const char*, QWidget*> windows[] = {
        {"filter", &m_sift->filterWindow()},
        {"compare", &m_sift->compareWindow()},
        {"about", m_sift->app().about()},
        {"links", m_sift->app().links()},
    };
    for (const auto& [name, window] : windows) {
        // The windows are never shown here, so adjustSize gives them and their labels a size
        // before the contrast is measured.
        window->adjustSize();
        // Each entry describes one label whose contrast against its window falls below a ratio of
        // 4.5; an empty list passes.
        const QStringList failing = kel::test::labelsBelowContrast(*window, 4.5);
        QVERIFY2(failing.isEmpty(), qPrintable(QString::fromUtf8(name) + QStringLiteral(": ") +
                                               failing.join(QStringLiteral("; "))));
    }
}

QTEST_MAIN(DarkThemeTest)
#include "DarkThemeTest.moc"
