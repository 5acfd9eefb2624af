// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureSlot.h"
#include "ListSaver.h"
#include "PictureControl.h"
#include "SiftFixture.h"
#include "xpbutton/XpButton.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace kel;
using namespace kel::test;

// Each test gets a fresh fixture: init makes one and shows the compare window, and cleanup drops
// it. The fixture's gate can hold a running comparison at a set point, and its fake dialogs record
// messages and file requests and give scripted answers.
class CompareWindowTest : public QObject {
    Q_OBJECT

private:
    CompareWindow& form() { return m_sift->compareWindow(); }
    // This is the start button's caption, which reads Stop while a comparison runs and Start
    // otherwise.
    QString caption4() {
        return SiftFixture::button(form(), QStringLiteral("startButton"))->caption();
    }
    // The rows of A that are not in B, in the view for new lines.
    QStringList newLines() { return SiftFixture::rows(form().newLinesView()); }
    // The rows of A that were found in B.
    QStringList foundLines() { return SiftFixture::rows(form().linesInBView()); }

    // Writes both lists into the fixture's folder and types their paths into the two boxes, as a
    // user would.
    void choose(const QByteArray& a, const QByteArray& b) {
        form().fileAEdit()->setText(m_sift->write(u"a.txt"_qs, a));
        form().fileBEdit()->setText(m_sift->write(u"b.txt"_qs, b));
    }
    bool runToEnd() {
        // The spy is made before the click, so a run that ends at once is still caught. The
        // function returns false if nothing ends within 10 seconds.
        QSignalSpy ended(&form(), &CompareWindow::runEnded);
        SiftFixture::click(form(), QStringLiteral("startButton"));
        return ended.wait(10000);
    }
    // Lines of the form "nN@x.org", N from 0 to count - 1.
    static QByteArray numbered(int count) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += "n" + QByteArray::number(i) + "@x.org\r\n";
        return bytes;
    }

    kel::test::FixtureSlot<SiftFixture> m_sift;

private slots:
    void init() {
        m_sift.make();
        QVERIFY(SiftFixture::showAndWait(form()));
    }
    void cleanup() { m_sift.drop(); }

    void compare_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<QStringList>("notInB");
        QTest::addColumn<QStringList>("inB");
        QTest::newRow("repeats of A sorted each time")
            << QByteArray("x\r\ny\r\nx\r\n") << QByteArray("y\r\nz\r\n")
            << QStringList{u"x"_qs, u"x"_qs} << QStringList{u"y"_qs};
        QTest::newRow("only part of a longer line of B")
            << QByteArray("ab@x.org\r\n") << QByteArray("xab@x.org\r\nab@x.orgy\r\n")
            << QStringList{u"ab@x.org"_qs} << QStringList{};
        QTest::newRow("letter case differs")
            << QByteArray("A@X.ORG\r\n") << QByteArray("a@x.org\r\n") << QStringList{u"A@X.ORG"_qs}
            << QStringList{};
        QTest::newRow("empty lines") << QByteArray("\r\na@x.org\r\n") << QByteArray("b\r\n\r\n")
                                     << QStringList{u"a@x.org"_qs} << QStringList{QString()};
        QTest::newRow("empty B") << QByteArray("a@x.org\r\n") << QByteArray()
                                 << QStringList{u"a@x.org"_qs} << QStringList{};
        QTest::newRow("last lines without line break")
            << QByteArray("a@x.org\r\nb@x.org") << QByteArray("b@x.org")
            << QStringList{u"a@x.org"_qs} << QStringList{u"b@x.org"_qs};
    }
    void compare() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(QStringList, notInB);
        QFETCH(QStringList, inB);
        choose(a, b);
        // The caption is checked before and after the run, so a run that finishes leaves the
        // button ready to start again.
        QCOMPARE(caption4(), u"Start"_qs);
        QVERIFY(runToEnd());
        QCOMPARE(newLines(), notInB);
        QCOMPARE(foundLines(), inB);
        QCOMPARE(caption4(), u"Start"_qs);
        QVERIFY(m_sift->dialogs.messages().isEmpty());
    }

    void pleaseEnterFile_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("neither") << QString() << QString();
        QTest::newRow("only A") << u"a.txt"_qs << QString();
        QTest::newRow("only B") << QString() << u"b.txt"_qs;
        QTest::newRow("A missing") << u"gone.txt"_qs << u"b.txt"_qs;
        QTest::newRow("B is a folder") << u"a.txt"_qs << u"."_qs;
    }
    // A first run fills both views. An unusable pair then only shows the message and leaves those
    // results and the caption as they were.
    void pleaseEnterFile() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        choose("x\r\ny\r\n", "y\r\n");
        QVERIFY(runToEnd());
        // An empty name stays empty. Any other name becomes a path in the fixture's folder, so
        // "gone.txt" names a file never written and "." names the folder itself.
        const auto path = [this](const QString& name) {
            return name.isEmpty() ? QString() : m_sift->path(name);
        };
        form().fileAEdit()->setText(path(a));
        form().fileBEdit()->setText(path(b));
        SiftFixture::click(form(), QStringLiteral("startButton"));
        QCOMPARE(m_sift->messageTexts(), QStringList{u"Please Enter File!"_qs});
        QCOMPARE(m_sift->dialogs.messages().first().title, u"Kelsieve"_qs);
        QCOMPARE(caption4(), u"Start"_qs);
        QVERIFY(!form().isWorking());
        QCOMPARE(newLines(), QStringList{u"x"_qs});
        QCOMPARE(foundLines(), QStringList{u"y"_qs});
    }

    void selectFile_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::newRow("A") << u"selectFileAButton"_qs << u"fileAEdit"_qs;
        QTest::newRow("B") << u"selectFileBButton"_qs << u"fileBEdit"_qs;
    }
    // A chosen file's path goes into the box, and cancelling the dialog keeps what is already
    // there.
    void selectFile() {
        QFETCH(QString, button);
        QFETCH(QString, box);
        auto* text = form().findChild<QLineEdit*>(box);
        const QString path = m_sift->write(u"list.csv"_qs, "a@x.org\r\n");
        m_sift->dialogs.willChooseFile(path);
        SiftFixture::click(form(), button);
        QCOMPARE(text->text(), path);
        m_sift->dialogs.willCancelFileDialog();
        SiftFixture::click(form(), button);
        QCOMPARE(text->text(), path);

        // The recorded request of the first dialog shows it is an open dialog with the expected
        // title and filter, and that the file must already exist.
        const auto& call = m_sift->dialogs.fileDialogs().first();
        QCOMPARE(call.kind, FileDialogKind::Open);
        QCOMPARE(call.request.title, u"Kelsift"_qs);
        QCOMPARE(call.request.filter, u"Text File|*.txt"_qs);
        QVERIFY(call.request.fileMustExist);
        QVERIFY(m_sift->dialogs.messages().isEmpty());
    }

    void stopThenStartReadsAFromItsFirstLine() {
        choose(numbered(10000), "n1@x.org\r\n");
        // Held after the first 4096 lines.
        m_sift->gate.close(1);
        // The worker stops at the gate while the caption already reads Stop.
        SiftFixture::click(form(), QStringLiteral("startButton"));
        QVERIFY(QTest::qWaitFor([this] { return m_sift->gate.holding(); }, 10000));
        QCOMPARE(caption4(), u"Stop"_qs);
        QVERIFY(form().isRunning());
        // A second click asks the running comparison to stop, and the caption goes back to Start
        // at once, even though the worker is still held.
        SiftFixture::click(form(), QStringLiteral("startButton"));
        QCOMPARE(caption4(), u"Start"_qs);
        QSignalSpy ended(&form(), &CompareWindow::runEnded);
        m_sift->gate.open();
        QVERIFY(ended.wait(10000));
        // Only part of A reached the views before the stop, so the count lies strictly between 0
        // and 10000.
        const qsizetype sortedBeforeStop = newLines().size() + foundLines().size();
        QVERIFY(sortedBeforeStop > 0);
        QVERIFY(sortedBeforeStop < 10000);

        // A new start reads A again from its first line: 9999 new lines beginning with n0, and
        // only n1 found.
        QVERIFY(runToEnd());
        QCOMPARE(newLines().size(), 9999);
        QCOMPARE(newLines().first(), u"n0@x.org"_qs);
        QCOMPARE(foundLines(), QStringList{u"n1@x.org"_qs});
        QVERIFY(m_sift->dialogs.messages().isEmpty());
    }

    void clear_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // The question is the same one the filter window asks. OK empties both views and both boxes,
    // and Cancel keeps them all.
    void clear() {
        QFETCH(bool, ok);
        choose("x\r\ny\r\n", "y\r\n");
        QVERIFY(runToEnd());
        const QString pathA = form().fileAEdit()->text();
        m_sift->dialogs.willAnswer(ok ? MessageAnswer::Ok : MessageAnswer::Cancel);
        SiftFixture::click(form(), QStringLiteral("clearButton"));
        QCOMPARE(m_sift->messageTexts(), QStringList{FilterWindow::clearQuestion()});
        QCOMPARE(newLines(), ok ? QStringList{} : QStringList{u"x"_qs});
        QCOMPARE(foundLines(), ok ? QStringList{} : QStringList{u"y"_qs});
        QCOMPARE(form().fileAEdit()->text(), ok ? QString() : pathA);
        QCOMPARE(form().fileBEdit()->text().isEmpty(), ok);
    }

    // With both views empty, Clear asks nothing and leaves the box as typed.
    void clearWithEmptyListsDoesNothing() {
        form().fileAEdit()->setText(u"/some/list.txt"_qs);
        SiftFixture::click(form(), QStringLiteral("clearButton"));
        QVERIFY(m_sift->dialogs.messages().isEmpty());
        QCOMPARE(form().fileAEdit()->text(), u"/some/list.txt"_qs);
    }

    void clearDuringARunKeepsWhatComesAfter() {
        choose(numbered(10000), "");
        m_sift->gate.close(1);
        SiftFixture::click(form(), QStringLiteral("startButton"));
        QVERIFY(QTest::qWaitFor([this] { return m_sift->gate.holding(); }, 10000));
        QTRY_VERIFY(!newLines().isEmpty());
        m_sift->dialogs.willAnswer(MessageAnswer::Ok);
        // Clearing while the worker is held empties the view, but the lines that come after the
        // gate opens still arrive.
        SiftFixture::click(form(), QStringLiteral("clearButton"));
        QVERIFY(newLines().isEmpty());
        QSignalSpy ended(&form(), &CompareWindow::runEnded);
        m_sift->gate.open();
        QVERIFY(ended.wait(10000));
        const QStringList rest = newLines();
        QVERIFY(!rest.isEmpty());
        QCOMPARE(rest.last(), u"n9999@x.org"_qs);
        QVERIFY(rest.size() < 10000);
        // What remains must be an unbroken tail of A. If 3000 lines remain, they run from n7000 to
        // n9999.
        QCOMPARE(rest.first(), QStringLiteral("n%1@x.org").arg(10000 - rest.size()));
    }

    void saveWritesTheNewList() {
        choose("\xe9@x.org\r\nb@x.org\r\nc@x.org\nb@x.org\r\n", "c@x.org\r\n");
        QVERIFY(runToEnd());
        const QString target = m_sift->path(u"new.txt"_qs);
        m_sift->dialogs.willChooseFile(target);
        QSignalSpy saved(&form().saver(), &ListSaver::saved);
        SiftFixture::click(form(), QStringLiteral("saveButton"));
        QVERIFY(saved.wait(10000));
        QCOMPARE(m_sift->messageTexts(), QStringList{target});
        // The saved file holds the same bytes, 0xE9 included, with each line ended by CR LF.
        QCOMPARE(SiftFixture::read(target), QByteArray("\xe9@x.org\r\nb@x.org\r\nb@x.org\r\n"));
        const auto& call = m_sift->dialogs.fileDialogs().first();
        QCOMPARE(call.kind, FileDialogKind::Save);
        // The save dialog offers a default file name and a filter, both checked from the recorded
        // request.
        QCOMPARE(call.request.fileName, u"KelEmail.txt"_qs);
        QCOMPARE(call.request.filter, u"txtfile (*.txt)|*.txt"_qs);
    }

    // Save while the comparison runs asks first: Cancel writes nothing, OK
    // writes the lines sorted so far and says how many in the question.
    void saveDuringARunAsks_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("cancel") << MessageAnswer::Cancel;
        QTest::newRow("ok") << MessageAnswer::Ok;
    }
    void saveDuringARunAsks() {
        QFETCH(MessageAnswer, answer);
        choose(numbered(10000), "");
        m_sift->gate.close(1);
        SiftFixture::click(form(), QStringLiteral("startButton"));
        QVERIFY(QTest::qWaitFor([this] { return m_sift->gate.holding(); }, 10000));
        QTRY_VERIFY(!newLines().isEmpty());
        const QStringList soFar = newLines();
        const QString target = m_sift->path(u"partial.txt"_qs);
        m_sift->dialogs.willAnswer(answer);
        if (answer == MessageAnswer::Ok)
            m_sift->dialogs.willChooseFile(target);
        QSignalSpy saved(&form().saver(), &ListSaver::saved);
        SiftFixture::click(form(), QStringLiteral("saveButton"));
        const QStringList asked = m_sift->messageTexts();
        QVERIFY(!asked.isEmpty());
        // The count in the question is formatted with the current locale, so the check uses the
        // same formatting.
        QVERIFY(asked.first().contains(QLocale().toString(soFar.size())));
        if (answer == MessageAnswer::Ok) {
            QVERIFY(saved.wait(10000));
            // OK writes exactly the rows shown at the moment of saving, each followed by CR LF.
            QCOMPARE(SiftFixture::read(target), soFar.join(u"\r\n"_qs).toUtf8() + "\r\n");
        } else {
            QVERIFY(m_sift->dialogs.fileDialogs().isEmpty());
            QVERIFY(!QFile::exists(target));
        }
        // The gate is opened last so that the run ends before cleanup drops the fixture.
        QSignalSpy ended(&form(), &CompareWindow::runEnded);
        m_sift->gate.open();
        QVERIFY(ended.wait(10000));
    }

    // With no new lines, Save opens no dialog and shows no message.
    void saveWithEmptyListDoesNothing() {
        choose("y\r\n", "y\r\n");
        QVERIFY(runToEnd());
        SiftFixture::click(form(), QStringLiteral("saveButton"));
        QVERIFY(m_sift->dialogs.fileDialogs().isEmpty());
        QVERIFY(m_sift->dialogs.messages().isEmpty());
    }

    // A link to this process's own memory passes for an ordinary file but
    // cannot be read, as root too.
    void unreadableListIsNamed_data() {
        QTest::addColumn<bool>("unreadableA");
        QTest::newRow("A") << true;
        QTest::newRow("B") << false;
    }
    void unreadableListIsNamed() {
        QFETCH(bool, unreadableA);
        if (!QFile::exists(u"/proc/self/mem"_qs))
            QSKIP("needs /proc");
        choose("x\r\n", "y\r\n");
        const QString locked = m_sift->path(u"locked.txt"_qs);
        // Whichever side gets the link, the run must end with a single message that starts with
        // "Cannot" and names that path.
        QVERIFY(QFile::link(u"/proc/self/mem"_qs, locked));
        (unreadableA ? form().fileAEdit() : form().fileBEdit())->setText(locked);
        QVERIFY(runToEnd());
        QCOMPARE(m_sift->dialogs.messages().size(), 1);
        const QString text = m_sift->messageTexts().first();
        QVERIFY2(text.contains(locked) && text.startsWith(u"Cannot"_qs), qPrintable(text));
        QCOMPARE(caption4(), u"Start"_qs);
    }

    void comparisonGoesOnWhileHidden() {
        choose(numbered(10000), "n5@x.org\r\n");
        // Without an argument, the gate holds the worker at its first stop.
        m_sift->gate.close();
        SiftFixture::click(form(), QStringLiteral("startButton"));
        QVERIFY(QTest::qWaitFor([this] { return m_sift->gate.holding(); }, 10000));
        // The switch shows the filter window and hides this one, and the held comparison still
        // finishes while the window is hidden.
        QTest::mouseClick(form().windowSwitch(), Qt::LeftButton);
        QVERIFY(m_sift->filterWindow().isVisible());
        QVERIFY(!form().isVisible());
        QSignalSpy ended(&form(), &CompareWindow::runEnded);
        m_sift->gate.open();
        QVERIFY(ended.wait(10000));
        QCOMPARE(newLines().size(), 9999);
        QCOMPARE(foundLines(), QStringList{u"n5@x.org"_qs});
        QCOMPARE(caption4(), u"Start"_qs);
    }

    void quitAsks() {
        m_sift->dialogs.willAnswer(MessageAnswer::Cancel);
        SiftFixture::click(form(), QStringLiteral("quitButton"));
        // Answering Cancel to the question keeps the window open.
        QCOMPARE(m_sift->messageTexts(), QStringList{u"Are you sure to quit?"_qs});
        QVERIFY(form().isVisible());
    }
};

// The Q_OBJECT class is declared in this .cpp file, so the moc output included below must be
// compiled into it.
QTEST_MAIN(CompareWindowTest)
#include "CompareWindowTest.moc"
