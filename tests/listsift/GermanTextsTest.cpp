// SPDX-License-Identifier: GPL-3.0-or-later
// Kelsieve in German: every text of the filter, compare, about and links
// windows fits where it is painted, before and during a run, and each
// window's keyboard mnemonics stay unique; a file that cannot be read or
// written is reported in German.
#include "AboutWindow.h"
#include "GermanTestMain.h"
#include "LinksWindow.h"
#include "ListSaver.h"
#include "SiftFixture.h"
#include "TextFitProbe.h"
#include "desktop/Translations.h"
#include "dialogs/QtDialogHost.h"
#include "xpbutton/XpButton.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kel;
using namespace kel::test;

// Checks the program with its German translation: the loaded catalog is the German one, every text
// of the filter, compare, about and links windows and of error boxes fits where it is painted, and
// mnemonics stay unique within each window. Each test slot gets a fresh SiftFixture from init and
// loses it in cleanup, so no window or run carries over between tests. Texts are measured with
// expectFit only after the window is exposed. m_installed is public and read as the path of the
// loaded translation, but nothing in this class sets it.
class GermanTextsTest : public QObject {
    Q_OBJECT

private slots:
    // A new fixture per test keeps queued dialog answers, open windows and runs from leaking into
    // the next test; the wait matters because measuring and clicking need an exposed window.
    void init() {
        m_sift = std::make_unique<SiftFixture>();
        QVERIFY(SiftFixture::showAndWait(m_sift->filterWindow()));
    }
    void cleanup() { m_sift.reset(); }

    void theTranslationIsGerman() {
        // The path is printed on failure so a wrong or English catalog shows which file was
        // loaded.
        QVERIFY2(m_installed.endsWith(u"/translations/kelvane_de.qm"), qPrintable(m_installed));
        // A loaded catalog is not enough: the caption must differ from the English source text to
        // prove the translation is applied.
        QCOMPARE_NE(SiftFixture::button(m_sift->filterWindow(), u"addFilesButton"_qs)->caption(),
                    u"Add Files"_qs);
    }

    void theListWindowsFit() {
        expectFit(m_sift->filterWindow());
        QVERIFY(SiftFixture::showAndWait(m_sift->compareWindow()));
        expectFit(m_sift->compareWindow());
    }

    // The run's captions are other texts than the first ones.
    void theRunningCaptionsFit() {
        const QString list = m_sift->write(u"a.txt"_qs, "jo@example.com\n");
        m_sift->filterWindow().queueListFiles({list.toStdString()});
        // Closing the gate holds the run open so its captions stay on screen while they are
        // measured; the gate is opened again at the end so the run can finish before cleanup.
        m_sift->gate.close();
        SiftFixture::click(m_sift->filterWindow(), u"startButton"_qs);
        XpButton* start = SiftFixture::button(m_sift->filterWindow(), u"startButton"_qs);
        // Polls until the start button no longer shows the translated "Start", that is until the
        // run has begun and its own captions are painted.
        QTRY_VERIFY(start->caption() != QCoreApplication::translate("kel::FilterWindow", "Start"));
        expectFit(m_sift->filterWindow());
        m_sift->gate.open();
    }

    void theInformationWindowsFit() {
        for (QWidget* window : {static_cast<QWidget*>(m_sift->app().about()),
                                static_cast<QWidget*>(m_sift->app().links())}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            expectFit(*window);
        }
    }

    // QKeySequence::mnemonic gives the Alt key for an ampersand letter in a text and an empty
    // sequence when there is none; each window has its own set, so the same key may appear in both
    // windows.
    void mnemonicsAreUniquePerWindow() {
        QVERIFY(SiftFixture::showAndWait(m_sift->compareWindow()));
        int keys = 0;
        for (QWidget* window : {static_cast<QWidget*>(&m_sift->filterWindow()),
                                static_cast<QWidget*>(&m_sift->compareWindow())}) {
            QStringList captions;
            for (const XpButton* button : window->findChildren<XpButton*>())
                captions << button->caption();
            for (const QLabel* label : window->findChildren<QLabel*>())
                captions << label->text();
            QSet<QKeySequence> seen;
            for (const QString& caption : captions) {
                const QKeySequence key = QKeySequence::mnemonic(caption);
                if (key.isEmpty())
                    continue;
                ++keys;
                QVERIFY2(!seen.contains(key), qPrintable(caption));
                seen.insert(key);
            }
        }
        // Guards against a silent pass where no caption carries a mnemonic at all.
        QVERIFY(keys >= 2);
    }

    // The message box names the file and the failure in German, the
    // system's reason as the C library gives it.
    void failedReadsAndWritesAreGermanAndFit_data() {
        // save false tests a failed read, true a failed write; each pattern allows any folder
        // before the file name and any non-empty system reason after the colon.
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a list that cannot be read")
            << false << u"^.*/gesperrt\\.txt kann nicht gelesen werden: .+$"_qs;
        QTest::newRow("a list that cannot be saved")
            << true << u"^.*/keine Mappe/sauber\\.txt kann nicht geschrieben werden: .+$"_qs;
    }
    void failedReadsAndWritesAreGermanAndFit() {
        QFETCH(bool, save);
        QFETCH(QString, expected);
        FilterWindow& form = m_sift->filterWindow();
        // A link to this process's own memory passes for an ordinary file but
        // fails at the first read, as root too.
        const QString list = save ? m_sift->write(u"a.txt"_qs, "jo@example.com\n")
                                  : m_sift->path(u"gesperrt.txt"_qs);
        // Where /proc is missing the link cannot be made, and the read case is skipped rather than
        // failed.
        if (!save && !QFile::link(u"/proc/self/mem"_qs, list))
            QSKIP("needs /proc");
        // The fake file dialog's answer is queued before the click that opens it.
        m_sift->dialogs.willChooseFiles({list});
        SiftFixture::click(form, u"addFilesButton"_qs);
        // The spy exists before the start click so a quick runEnded cannot be missed.
        QSignalSpy ended(&form, &FilterWindow::runEnded);
        SiftFixture::click(form, u"startButton"_qs);
        QVERIFY(ended.wait(10000));
        if (save) {
            // The folder in this path is never created by the test, so the save has nowhere to
            // write.
            m_sift->dialogs.willChooseFile(m_sift->path(u"keine Mappe/sauber.txt"_qs));
            QSignalSpy saved(&form.saver(), &ListSaver::saved);
            SiftFixture::click(form, u"saveButton"_qs);
            QVERIFY(saved.wait(10000));
        }
        // Only the newest message is checked, whatever was shown before it.
        const MessageRequest message = m_sift->dialogs.messages().last();
        // MultilineOption lets ^ and $ match at line ends, so the expected sentence may be one
        // line of a longer message.
        QVERIFY2(QRegularExpression(expected, QRegularExpression::MultilineOption)
                     .match(message.text)
                     .hasMatch(),
                 qPrintable(message.text));
        // A real QMessageBox is built the way the dialog host builds it, so the fit check measures
        // what a user would see.
        QMessageBox box;
        QtDialogHost::configureMessageBox(box, message);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        expectFit(box);
    }

public:
    QString m_installed;

private:
    std::unique_ptr<SiftFixture> m_sift;
};

int main(int argc, char** argv) {
    return kel::test::runInGerman<GermanTextsTest>(argc, argv);
}

#include "GermanTextsTest.moc"
