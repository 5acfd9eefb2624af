// SPDX-License-Identifier: GPL-3.0-or-later
// Kelvane in German: the translation is found beside the program and Qt's
// own with it, and every text of the window, its panels, its hover hints,
// the splash and the file dialog fits where it is painted.
#include "FixtureSlot.h"
#include "MainWindowFixture.h"
#include "SplashWindow.h"
#include "TextFitProbe.h"
#include "desktop/Translations.h"
#include "dialogs/FileBrowserDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

using namespace kel;
using namespace kel::test;

namespace {

void clickOn(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
}

void moveOver(QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

#define expectFit(widget)                                                                          \
    do {                                                                                           \
        const QStringList faults = textFaults(widget);                                             \
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));                                \
    } while (false)

class GermanTextsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture.make(); }
    void cleanup() { m_fixture.drop(); }

    void theTranslationsAreGerman() {
        QVERIFY2(m_installed.endsWith(u"/translations/kelvane_de.qm"), qPrintable(m_installed));
        QCOMPARE_NE(form().statusLine()->text(),
                    u"Kelvane - Extract all email addresses from Internet Temporary Files."_qs);
        // Qt's own buttons.
        QCOMPARE_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_qs);
    }

    void bothPanelsFit() {
        expectFit(form());
        clickOn(form().findChild<QWidget*>(u"filtersTab"_qs));
        QVERIFY(form().findChild<QWidget*>(u"filtersPanel"_qs)->isVisible());
        expectFit(form());
    }

    // Every control that shows a hint in the status line, on either panel.
    void everyHoverHintFits() {
        int hints = 0;
        for (const char* tab : {"generalTab", "filtersTab"}) {
            clickOn(form().findChild<QWidget*>(QString::fromUtf8(tab)));
            for (QWidget* control : form().findChildren<QWidget*>()) {
                if (!control->isVisible())
                    continue;
                form().statusLine()->clear();
                moveOver(control);
                if (form().statusLine()->text().isEmpty())
                    continue;
                ++hints;
                expectFit(*form().statusLine());
            }
        }
        QVERIFY(hints >= 10);
    }

    void theSplashFits() {
        SplashWindow splash;
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        expectFit(splash);
        splash.setProgressText(
            QCoreApplication::translate("kel::Startup", "Loading the saved search ..."));
        expectFit(splash);
    }

    void theFileDialogsFit_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("open") << int(FileBrowserDialog::Mode::OpenMany);
        QTest::newRow("save") << int(FileBrowserDialog::Mode::Save);
        QTest::newRow("folder") << int(FileBrowserDialog::Mode::Folder);
    }
    void theFileDialogsFit() {
        QFETCH(int, mode);
        FileBrowserDialog dialog{FileBrowserDialog::Mode(mode)};
        dialog.setFolder(QDir::tempPath());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        expectFit(dialog);
    }

public:
    QString m_installed;

private:
    MainWindow& form() { return m_fixture->form(); }
    FixtureSlot<MainWindowFixture> m_fixture;
};

int main(int argc, char** argv) {
    // Only the translation of this build, whatever is installed elsewhere.
    QTemporaryDir noData;
    qputenv("XDG_DATA_DIRS", noData.path().toUtf8());
    qputenv("XDG_DATA_HOME", noData.path().toUtf8());
    QApplication app(argc, argv);
    GermanTextsTest test;
    test.m_installed = installTranslations(QApplication::applicationDirPath() + u'/',
                                           QLocale(QLocale::German, QLocale::Germany));
    return QTest::qExec(&test, argc, argv);
}

#include "GermanTextsTest.moc"
