// SPDX-License-Identifier: GPL-3.0-or-later
// Kelvane in German: the translation is found beside the program and Qt's
// own with it, and every text of the window, its panels, its hover hints,
// the splash and the file dialog fits where it is painted, and so do the
// texts of a search: its status line, its elapsed time, a failed export.
#include "FixtureSlot.h"
#include "GermanTestMain.h"
#include "MainWindowFixture.h"
#include "SplashWindow.h"
#include "TextFitProbe.h"
#include "desktop/Translations.h"
#include "dialogs/FileBrowserDialog.h"
#include "dialogs/QtDialogHost.h"
#include "text/ReadProgress.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using namespace kel;
using namespace kel::test;

namespace {

void clickOn(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
}

enum class Scene { Completed, ElapsedAtStart, ElapsedAtEnd, StoppedInside, FailedExport };

void moveOver(QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

class GermanTextsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture.make(); }
    void cleanup() { m_fixture.drop(); }

    void theTranslationsAreGerman() {
        // The path in m_installed must name the German catalogue inside a translations folder;
        // when it does not, the failure message prints the actual path.
        QVERIFY2(m_installed.endsWith(u"/translations/kelvane_de.qm"), qPrintable(m_installed));
        // If the status line still shows the English source text, the program's own catalogue was
        // not applied.
        QCOMPARE_NE(form().statusLine()->text(),
                    u"Kelvane - Extract all email addresses from Internet Temporary Files."_qs);
        // Qt's own buttons.
        QCOMPARE_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_qs);
    }

    void bothPanelsFit() {
        expectFit(form());
        // The filters panel must be visible before the second check; otherwise expectFit would
        // only measure the general panel again.
        clickOn(form().findChild<QWidget*>(u"filtersTab"_qs));
        QVERIFY(form().findChild<QWidget*>(u"filtersPanel"_qs)->isVisible());
        expectFit(form());
    }

    // Every control that shows a hint in the status line, on either panel.
    void everyHoverHintFits() {
        // Counts only the controls that produced a hint. The floor of 10 at the end keeps the loop
        // from passing while matching nothing, for example if the move events stopped reaching the
        // controls.
        int hints = 0;
        for (const char* tab : {"generalTab", "filtersTab"}) {
            clickOn(form().findChild<QWidget*>(QString::fromUtf8(tab)));
            for (QWidget* control : form().findChildren<QWidget*>()) {
                // Only controls that are visible on the current panel are hovered, since only
                // those are painted.
                if (!control->isVisible())
                    continue;
                // Clearing first means that any text found afterwards comes from this control's
                // hover alone, not from the hint left by the previous control.
                form().statusLine()->clear();
                moveOver(control);
                // Controls without a hint leave the line empty and are not counted.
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
        // Waits until the splash is really on screen, so its labels have their final geometry
        // before the fit is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        expectFit(splash);
        // The splash is checked twice: once with its first text and again with the loading
        // message, translated in the kel::Startup context.
        splash.setProgressText(
            QCoreApplication::translate("kel::Startup", "Loading the saved search ..."));
        expectFit(splash);
    }

    void theFileDialogsFit_data() {
        QTest::addColumn<int>("mode");
        // Each mode is stored as an int because the column type is int; the test turns it back
        // with FileBrowserDialog::Mode(mode).
        QTest::newRow("open") << int(FileBrowserDialog::Mode::OpenMany);
        QTest::newRow("save") << int(FileBrowserDialog::Mode::Save);
        QTest::newRow("folder") << int(FileBrowserDialog::Mode::Folder);
    }
    void theFileDialogsFit() {
        QFETCH(int, mode);
        FileBrowserDialog dialog{FileBrowserDialog::Mode(mode)};
        // The temporary folder exists on every system and gives the dialog real entries to lay
        // out.
        dialog.setFolder(QDir::tempPath());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        expectFit(dialog);
    }

    // What a search shows, worded by the window from what the search tells.
    void theTextsOfASearchAreGermanAndFit_data() {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QString>("expected");
        // The big file's path is any leading folders, then the file name with its dot escaped. It
        // is spliced into the stopped-inside expectation.
        const QString big = QStringLiteral(".*/große Datei\\.txt");
        QTest::newRow("completed") << Scene::Completed << u"Suche beendet\\."_qs;
        QTest::newRow("elapsed at the start") << Scene::ElapsedAtStart << u"0 Sekunden"_qs;
        // At the end the elapsed counter may read any whole number of seconds, while at the start
        // it must read exactly 0.
        QTest::newRow("elapsed at the end") << Scene::ElapsedAtEnd << u"\\d+ Sekunden"_qs;
        QTest::newRow("stopped inside a file")
            << Scene::StoppedInside
            << u"Suche beendet\\. Angehalten in "_qs + big +
                   u"; bleibt in der Warteschlange, die Funde daraus bleiben\\."_qs;
        QTest::newRow("failed export")
            << Scene::FailedExport << u".*/KelEmail\\.txt kann nicht geschrieben werden: .+"_qs;
    }
    void theTextsOfASearchAreGermanAndFit() {
        QFETCH(Scene, scene);
        QFETCH(QString, expected);
        // Starts as the status line. The elapsed scenes point it at the elapsed label, and the
        // export scene points it at the message box, so expectFit measures the widget that shows
        // the text.
        QWidget* shownIn = form().statusLine();
        QString text;
        // The box is declared outside the switch so it is still alive when expectFit runs on it
        // after the switch.
        QMessageBox box;
        switch (scene) {
        case Scene::Completed:
        case Scene::ElapsedAtStart:
        case Scene::ElapsedAtEnd: {
            QLabel* elapsed = form().counterLabel(MainWindow::Counter::Elapsed);
            if (scene != Scene::Completed)
                shownIn = elapsed;
            // Only this one small file is queued, so the search ends quickly.
            queueOnly(m_fixture->write(u"klein.txt"_qs, "an a@b.zz\n"));
            form().runCommand(ToolbarCommand::Start);
            // The text is read right after Start, before any waiting, when the counter is expected
            // to still show 0 seconds.
            if (scene == Scene::ElapsedAtStart)
                text = elapsed->text();
            QVERIFY(QTest::qWaitFor([&] { return !form().isBusy(); }, 30000));
            if (scene != Scene::ElapsedAtStart)
                text = qobject_cast<QLabel*>(shownIn)->text();
            break;
        }
        case Scene::StoppedInside: {
            // A long path in a long line: shortened in its middle to fit.
            QByteArray bytes;
            // 8 << 20 is 8 MiB of lines. With a 20 ms pause after each read, reading lasts long
            // enough for the progress text to appear and for Stop to arrive in the middle of the
            // file.
            while (bytes.size() < (8 << 20))
                bytes += "nur Wörter in dieser Zeile, keine Adresse, a@b.zz\n";
            // afterRead must be set before open(), because open() copies it into the services the
            // window is built with.
            m_fixture->afterRead = [](const ReadProgress&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            };
            m_fixture->open();
            shownIn = form().statusLine();
            queueOnly(m_fixture->write(u"ein ziemlich langer Ordnername für die Probe/und noch "
                                       u"ein Ordner darunter/große Datei.txt"_qs,
                                       bytes));
            // Matches text such as "Durchsuche …/große Datei.txt (37 % gelesen)". Once it shows,
            // the search is inside the big file.
            const QRegularExpression reading(u"^Durchsuche .* \\(\\d+ % gelesen\\)$"_qs);
            form().runCommand(ToolbarCommand::Start);
            QVERIFY(QTest::qWaitFor(
                [&] { return reading.match(form().statusLine()->text()).hasMatch(); }, 30000));
            form().runCommand(ToolbarCommand::Stop);
            QVERIFY(QTest::qWaitFor([&] { return !form().isBusy(); }, 30000));
            // Stopping inside a file leaves that file in the queue, as the expected message says.
            QVERIFY(!form().session().state().queue.empty());
            text = form().statusLine()->text();
            break;
        }
        case Scene::FailedExport: {
            // One result gives Export something to write.
            form().session().state().results.append("a@b.zz");
            const QString blocker = m_fixture->write(u"keine Mappe"_qs, "eine Datei");
            // The fake dialogs hand back this path when the program asks where to save.
            m_fixture->dialogs.willChooseFile(blocker + u"/KelEmail.txt"_qs);
            QVERIFY(runToEnd(form(), ToolbarCommand::Export));
            // Exactly one message must have been raised: the report of the failed write.
            QCOMPARE(m_fixture->dialogs.messages().size(), 1);
            // A real message box is built from the recorded message, so its painted layout can be
            // measured.
            QtDialogHost::configureMessageBox(box, m_fixture->dialogs.messages().at(0));
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            shownIn = &box;
            text = m_fixture->dialogs.messages().at(0).text;
            break;
        }
        }
        // anchoredPattern makes the whole text match rather than just a part of it; on a mismatch
        // the text itself is printed.
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(expected))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        expectFit(*shownIn);
    }

public:
    // The path of the installed translation, checked by theTranslationsAreGerman. It is public so
    // code outside the class can fill it.
    QString m_installed;

private:
    MainWindow& form() { return m_fixture->form(); }
    // Replaces the whole queue with one entry, so nothing else is searched.
    void queueOnly(const QString& entry) {
        form().session().state().queue.assign({entry.toStdString()});
    }
    // Holds the fixture from init to cleanup and is used through -> like a pointer.
    FixtureSlot<MainWindowFixture> m_fixture;
};

// runInGerman takes the test class as a template argument; its result becomes the exit code.
int main(int argc, char** argv) {
    return kel::test::runInGerman<GermanTextsTest>(argc, argv);
}

#include "GermanTextsTest.moc"
