// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureSlot.h"
#include "LinkLabel.h"
#include "ListSaver.h"
#include "PictureControl.h"
#include "SiftFixture.h"
#include "sift/FilterSession.h"
#include "xpbutton/XpButton.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace kel;
using namespace kel::test;

namespace {

const QByteArray kFiveLines = "a@x.org\r\nA@X.ORG\r\na@x.org\r\n\r\nword\r\n";

// Builds the text of the end-of-run message, e.g. summary(2, 1, 2) gives "Emails Found:2",
// "Duplicate Emails:1" and "Invalid Emails:2" on three lines joined by CRLF.
QString summary(int found, int duplicates, int invalid) {
    return QStringLiteral("Emails Found:%1\r\nDuplicate Emails:%2\r\nInvalid Emails:%3")
        .arg(found)
        .arg(duplicates)
        .arg(invalid);
}

} // namespace

class FilterWindowTest : public QObject {
    Q_OBJECT

private:
    FilterWindow& form() { return m_sift->filterWindow(); }
    // The Start button's caption reads "Start" before any run, "&STOP" while a run goes on and
    // "&START" once it has ended or been stopped.
    QString caption4() {
        return SiftFixture::button(form(), QStringLiteral("startButton"))->caption();
    }
    QStringList queue() { return SiftFixture::rows(form().queueView()); }
    QStringList found() { return SiftFixture::rows(form().foundView()); }
    QStringList processed() { return SiftFixture::rows(form().processedView()); }

    // Queues the paths through Add Files.
    void add(const QStringList& paths) {
        m_sift->dialogs.willChooseFiles(paths);
        SiftFixture::click(form(), QStringLiteral("addFilesButton"));
    }
    // Files are named list0.txt, list1.txt and so on by their position in contents, and the paths
    // come back in the same order.
    QStringList writeFiles(const QList<QByteArray>& contents) {
        QStringList paths;
        for (const QByteArray& bytes : contents)
            paths.append(m_sift->write(QStringLiteral("list%1.txt").arg(paths.size()), bytes));
        return paths;
    }
    // Presses Start and waits for the run to end.
    bool runToEnd() {
        QSignalSpy ended(&form(), &FilterWindow::runEnded);
        SiftFixture::click(form(), QStringLiteral("startButton"));
        // Returns false when runEnded has not arrived within 10 seconds.
        return ended.wait(10000);
    }
    // Presses Start and waits until the worker is held at the gate.
    bool startHeld(int passesFirst = 0) {
        // close(n) lets the worker pass the gate n times before holding it. With 0 it is held
        // during the first file, which still finishes once released; with 1 the first file gets
        // through and the hold comes before the next.
        m_sift->gate.close(passesFirst);
        SiftFixture::click(form(), QStringLiteral("startButton"));
        // qWaitFor keeps the event loop turning until the worker reports that it is held, or 10
        // seconds pass.
        return QTest::qWaitFor([this] { return m_sift->gate.holding(); }, 10000);
    }
    // Opens the gate for good and waits for the run to end.
    bool releaseToEnd() {
        QSignalSpy ended(&form(), &FilterWindow::runEnded);
        m_sift->gate.open();
        return ended.wait(10000);
    }

    kel::test::FixtureSlot<SiftFixture> m_sift;

private slots:
    void init() {
        m_sift.make();
        // Every test starts with the window exposed, so clicks, key presses and mouse moves reach
        // it.
        QVERIFY(SiftFixture::showAndWait(form()));
    }
    void cleanup() { m_sift.drop(); }

    // Each row queues the first selection and, if given, a second one, then expects the queue to
    // hold the files listed in queued, in that order.
    void addFiles_data() {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("queued");
        QTest::newRow("one file") << QStringList{u"a.txt"_qs} << QStringList{}
                                  << QStringList{u"a.txt"_qs};
        // A name repeated within one selection is queued once, at its first place.
        QTest::newRow("twice in one selection")
            << QStringList{u"a.txt"_qs, u"b.txt"_qs, u"a.txt"_qs} << QStringList{}
            << QStringList{u"a.txt"_qs, u"b.txt"_qs};
        // A file already queued is skipped in a later selection, while new names in that selection
        // are still appended.
        QTest::newRow("again in a second selection")
            << QStringList{u"a.txt"_qs} << QStringList{u"b.txt"_qs, u"a.txt"_qs}
            << QStringList{u"a.txt"_qs, u"b.txt"_qs};
        QTest::newRow("capital letters")
            << QStringList{u"LIST.TXT"_qs} << QStringList{} << QStringList{u"LIST.TXT"_qs};
        // "listtxt" is queued, so the check looks only at a txt ending, with no dot needed, and
        // letter case does not matter.
        QTest::newRow("txt without a dot")
            << QStringList{u"listtxt"_qs} << QStringList{} << QStringList{u"listtxt"_qs};
        // .csv, .text, .txt.bak and .tx are all skipped, with no message.
        QTest::newRow("other endings")
            << QStringList{u"a.csv"_qs, u"b.text"_qs, u"c.txt.bak"_qs, u"d.txt"_qs}
            << QStringList{u"e.tx"_qs} << QStringList{u"d.txt"_qs};
    }
    void addFiles() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, queued);
        // Writes each named file with one address and returns their paths; calling it again for
        // queued writes the same content and yields the expected paths.
        const auto paths = [this](const QStringList& names) {
            QStringList result;
            for (const QString& name : names)
                result.append(m_sift->write(name, "a@x.org\r\n"));
            return result;
        };
        add(paths(first));
        if (!second.isEmpty())
            add(paths(second));
        QCOMPARE(queue(), paths(queued));

        // The first dialog must be a multi-file open dialog whose filter pairs a label with the
        // *.txt pattern and which requires the chosen files to exist.
        const auto& call = m_sift->dialogs.fileDialogs().first();
        QCOMPARE(call.kind, FileDialogKind::OpenMany);
        QCOMPARE(call.request.title, u"Kelsift"_qs);
        QCOMPARE(call.request.filter, u"Text File|*.txt"_qs);
        QVERIFY(call.request.fileMustExist);
        QVERIFY(m_sift->dialogs.messages().isEmpty());
    }

    void addFilesCancelled() {
        m_sift->dialogs.willCancelFileDialog();
        SiftFixture::click(form(), QStringLiteral("addFilesButton"));
        QVERIFY(queue().isEmpty());
        QVERIFY(m_sift->dialogs.messages().isEmpty());
    }

    // Repeats are checked only against the queue, so a file already moved to the processed list
    // can be queued again.
    void processedFileCanBeQueuedAgain() {
        const QStringList paths = writeFiles({"a@x.org\r\n"});
        add(paths);
        QVERIFY(runToEnd());
        QCOMPARE(processed(), paths);
        add(paths);
        QCOMPARE(queue(), paths);
    }

    // Each row gives the selected rows, the current row and the rows expected to remain; only
    // selected rows are deleted, and the current row alone deletes nothing.
    void deleteFiles_data() {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("left");
        QTest::newRow("one selected") << QList<int>{1} << 1 << QList<int>{0, 2, 3};
        QTest::newRow("one selected, focus elsewhere") << QList<int>{2} << 0 << QList<int>{0, 1, 3};
        QTest::newRow("two selected") << QList<int>{0, 3} << 3 << QList<int>{1, 2};
        QTest::newRow("none selected") << QList<int>{} << 1 << QList<int>{0, 1, 2, 3};
    }
    void deleteFiles() {
        QFETCH(QList<int>, selected);
        QFETCH(int, current);
        QFETCH(QList<int>, left);
        const QStringList paths = writeFiles({"1@x\r\n", "2@x\r\n", "3@x\r\n", "4@x\r\n"});
        add(paths);
        UniformListView* list = form().queueView();
        list->setCurrentIndex(list->model()->index(current, 0));
        // setCurrentIndex may also select the current row, so the selection is cleared and then
        // set to exactly the listed rows.
        list->selectionModel()->clearSelection();
        for (int row : selected)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select);
        SiftFixture::click(form(), QStringLiteral("deleteFilesButton"));
        QStringList expected;
        for (int row : left)
            expected.append(paths[row]);
        QCOMPARE(queue(), expected);
        QVERIFY(m_sift->dialogs.messages().isEmpty());
    }

    void run_data() {
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("summary");
        QTest::newRow("case forms, repeat, empty line, word")
            << QList<QByteArray>{kFiveLines} << QStringList{u"a@x.org"_qs, u"A@X.ORG"_qs}
            << summary(2, 1, 2);
        QTest::newRow("blanks are kept")
            << QList<QByteArray>{"a@x.org\r\n a@x.org \r\n"}
            << QStringList{u"a@x.org"_qs, u" a@x.org "_qs} << summary(2, 0, 0);
        QTest::newRow("shared between files")
            << QList<QByteArray>{"a@x.org\r\nb@y.org\r\n", "b@y.org\r\nc@z.org"}
            << QStringList{u"a@x.org"_qs, u"b@y.org"_qs, u"c@z.org"_qs} << summary(3, 1, 0);
        // A line is kept whole in the found list, even with words and two addresses in it, and an
        // LF-only line ending is accepted.
        QTest::newRow("a whole line with words and two addresses")
            << QList<QByteArray>{"write to a@x.org or b@y.org\n"}
            << QStringList{u"write to a@x.org or b@y.org"_qs} << summary(1, 0, 0);
        // An empty file gives no rows, but the summary is still shown with all counts at zero.
        QTest::newRow("an empty file")
            << QList<QByteArray>{""} << QStringList{} << summary(0, 0, 0);
    }
    void run() {
        QFETCH(QList<QByteArray>, files);
        QFETCH(QStringList, lines);
        QFETCH(QString, summary);
        const QStringList paths = writeFiles(files);
        add(paths);
        QCOMPARE(caption4(), u"Start"_qs);
        QVERIFY(runToEnd());
        QCOMPARE(found(), lines);
        QCOMPARE(processed(), paths);
        QVERIFY(queue().isEmpty());
        // After a run, the queue has moved to the processed list, and exactly one message carries
        // the summary, with the title and only an OK button.
        QCOMPARE(caption4(), u"&START"_qs);
        QVERIFY(!form().isRunning());
        QCOMPARE(m_sift->messageTexts(), QStringList{summary});
        QCOMPARE(m_sift->dialogs.messages().first().title, u"Kelsieve"_qs);
        QCOMPARE(m_sift->dialogs.messages().first().buttons, MessageButtons::Ok);
    }

    // A file removed after it was queued still moves to the processed list, adds nothing, and
    // brings no error message; the summary counts only the remaining file.
    void vanishedFileIsSkipped() {
        const QStringList paths = writeFiles({"a@x.org\r\n", "b@x.org\r\n"});
        add(paths);
        QVERIFY(QFile::remove(paths[0]));
        QVERIFY(runToEnd());
        QCOMPARE(processed(), paths);
        QCOMPARE(found(), QStringList{u"b@x.org"_qs});
        QCOMPARE(m_sift->messageTexts(), QStringList{summary(1, 0, 0)});
    }

    // A link to this process's own memory passes for an ordinary file but
    // fails at the first read, as root too.
    void unreadableFileIsNamedInTheSummary() {
        // Skipped where /proc is missing.
        if (!QFile::exists(u"/proc/self/mem"_qs))
            QSKIP("needs /proc");
        const QString path = m_sift->path(u"locked.txt"_qs);
        QVERIFY(QFile::link(u"/proc/self/mem"_qs, path));
        add({path});
        QVERIFY(runToEnd());
        const QString text = m_sift->messageTexts().value(0);
        // The summary is followed by an unreadable-files count, a blank line, and then the list of
        // those files, which must include the link's path.
        QVERIFY2(text.startsWith(summary(0, 0, 0) + u"\r\nUnreadable Files:1\r\n\r\n"_qs),
                 qPrintable(text));
        QVERIFY2(text.contains(path), qPrintable(text));
    }

    // The earlier run leaves one duplicate counted; Start with nothing queued asks nothing and
    // starts no run, but sets the counters back to zero.
    void startWithEmptyQueueOnlyZeroesCounters() {
        add(writeFiles({kFiveLines}));
        QVERIFY(runToEnd());
        QCOMPARE(form().session().counters().duplicateCount, 1u);
        // reset forgets the dialogs recorded so far, so only those the next click brings up are
        // checked.
        m_sift->dialogs.reset();
        SiftFixture::click(form(), QStringLiteral("startButton"));
        QVERIFY(!form().isRunning());
        QVERIFY(!form().isWorking());
        QCOMPARE(caption4(), u"&START"_qs);
        QVERIFY(m_sift->dialogs.messages().isEmpty());
        QCOMPARE(form().session().counters().duplicateCount, 0u);
        QCOMPARE(form().session().counters().invalidCount, 0u);
    }

    void startAsksBeforeClearingResults_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // With results still on screen, Start asks first. OK clears the found and processed lists and
    // runs only the new file; Cancel keeps both lists and the queue, yet the counters already read
    // zero.
    void startAsksBeforeClearingResults() {
        QFETCH(bool, ok);
        const QStringList paths = writeFiles({kFiveLines, "new@x.org\r\n"});
        add({paths[0]});
        QVERIFY(runToEnd());
        add({paths[1]});
        m_sift->dialogs.reset();
        m_sift->dialogs.willAnswer(ok ? MessageAnswer::Ok : MessageAnswer::Cancel);
        QSignalSpy ended(&form(), &FilterWindow::runEnded);
        SiftFixture::click(form(), QStringLiteral("startButton"));
        QCOMPARE(m_sift->dialogs.messages().first().text, FilterWindow::startQuestion());
        QCOMPARE(m_sift->dialogs.messages().first().buttons, MessageButtons::OkCancel);
        if (ok) {
            QVERIFY(ended.wait(10000));
            QCOMPARE(found(), QStringList{u"new@x.org"_qs});
            QCOMPARE(processed(), QStringList{paths[1]});
            QCOMPARE(m_sift->messageTexts().last(), summary(1, 0, 0));
        } else {
            QVERIFY(!form().isRunning());
            QVERIFY(!form().isWorking());
            QCOMPARE(found(), (QStringList{u"a@x.org"_qs, u"A@X.ORG"_qs}));
            QCOMPARE(processed(), QStringList{paths[0]});
            QCOMPARE(queue(), QStringList{paths[1]});
            QCOMPARE(form().session().counters().duplicateCount, 0u);
        }
    }

    // Start pressed during a run stops it, and the caption changes at once, but the file being
    // read still finishes and reaches the lists. The rest stays queued, and no summary is shown
    // for the stopped run.
    void stopThenStartGoesOnWithTheQueue() {
        const QStringList paths = writeFiles({"a@x.org\r\n", "b@x.org\r\n", "c@x.org\r\n"});
        add(paths);
        QVERIFY(startHeld());
        QVERIFY(form().isRunning());
        QCOMPARE(caption4(), u"&STOP"_qs);
        SiftFixture::click(form(), QStringLiteral("startButton"));
        QCOMPARE(caption4(), u"&START"_qs);
        QVERIFY(releaseToEnd());
        QCOMPARE(processed(), QStringList{paths[0]});
        QCOMPARE(found(), QStringList{u"a@x.org"_qs});
        QCOMPARE(queue(), paths.mid(1));
        QVERIFY(m_sift->dialogs.messages().isEmpty());

        // The next Start finds results on screen, so it asks before clearing them; the summary
        // then counts only the two files of the new run.
        m_sift->dialogs.willAnswer(MessageAnswer::Ok);
        QVERIFY(runToEnd());
        QCOMPARE(m_sift->messageTexts(),
                 (QStringList{FilterWindow::startQuestion(), summary(2, 0, 0)}));
        QCOMPARE(processed(), paths.mid(1));
        QCOMPARE(found(), (QStringList{u"b@x.org"_qs, u"c@x.org"_qs}));
    }

    // Start again before the stopped run has finished its file.
    void restartWhileTheStoppedRunEnds() {
        const QStringList paths = writeFiles({"a@x.org\r\n", "b@x.org\r\n"});
        add(paths);
        QVERIFY(startHeld());
        SiftFixture::click(form(), QStringLiteral("startButton"));
        QTRY_VERIFY(!found().isEmpty());
        m_sift->dialogs.willAnswer(MessageAnswer::Ok);
        SiftFixture::click(form(), QStringLiteral("startButton"));
        QVERIFY(form().isRunning());
        QVERIFY(found().isEmpty());
        QVERIFY(processed().isEmpty());
        QSignalSpy ended(&form(), &FilterWindow::runEnded);
        m_sift->gate.open();
        QTRY_COMPARE(ended.count(), 2);
        QCOMPARE(processed(), QStringList{paths[1]});
        QCOMPARE(found(), QStringList{u"b@x.org"_qs});
        QCOMPARE(m_sift->messageTexts(),
                 (QStringList{FilterWindow::startQuestion(), summary(1, 0, 0)}));
    }

    // Each row decides whether a run leaves found lines and a queued file behind, and whether
    // Clear is answered with OK.
    void clearAsks_data() {
        QTest::addColumn<bool>("withFound");
        QTest::addColumn<bool>("ok");
        QTest::newRow("only processed files, OK") << false << true;
        QTest::newRow("only processed files, Cancel") << false << false;
        QTest::newRow("all three lists, OK") << true << true;
        QTest::newRow("all three lists, Cancel") << true << false;
    }
    // Clear asks whenever any list has entries. OK empties the queue and the found list; the
    // processed list and the counters stay as they were either way.
    void clearAsks() {
        QFETCH(bool, withFound);
        QFETCH(bool, ok);
        const QStringList paths =
            writeFiles({withFound ? kFiveLines : QByteArray("no address\r\n"), "b@x.org\r\n"});
        add({paths[0]});
        QVERIFY(runToEnd());
        if (withFound)
            add({paths[1]});
        const QStringList queueBefore = queue();
        const QStringList foundBefore = found();
        const auto countersBefore = form().session().counters();
        m_sift->dialogs.reset();
        m_sift->dialogs.willAnswer(ok ? MessageAnswer::Ok : MessageAnswer::Cancel);
        SiftFixture::click(form(), QStringLiteral("clearButton"));
        QCOMPARE(m_sift->messageTexts(), QStringList{FilterWindow::clearQuestion()});
        QCOMPARE(processed(), QStringList{paths[0]});
        QCOMPARE(queue(), ok ? QStringList{} : queueBefore);
        QCOMPARE(found(), ok ? QStringList{} : foundBefore);
        QCOMPARE(form().session().counters().duplicateCount, countersBefore.duplicateCount);
        QCOMPARE(form().session().counters().invalidCount, countersBefore.invalidCount);
    }

    // With all three lists empty, Clear asks nothing.
    void clearWithEmptyListsAsksNothing() {
        SiftFixture::click(form(), QStringLiteral("clearButton"));
        QVERIFY(m_sift->dialogs.messages().isEmpty());
    }

    // Clear during a held run empties the queue and found list at once. The held file still
    // finishes into the processed list, and the second file is never read. The summary reads 0
    // found but keeps that file's 1 duplicate and 2 invalid lines.
    void clearDuringARunEndsItWithItsSummary() {
        const QStringList paths = writeFiles({kFiveLines, "b@x.org\r\n"});
        add(paths);
        QVERIFY(startHeld());
        m_sift->dialogs.willAnswer(MessageAnswer::Ok);
        SiftFixture::click(form(), QStringLiteral("clearButton"));
        QVERIFY(queue().isEmpty());
        QVERIFY(found().isEmpty());
        QVERIFY(releaseToEnd());
        QVERIFY(queue().isEmpty());
        QVERIFY(found().isEmpty());
        QCOMPARE(processed(), QStringList{paths[0]});
        QCOMPARE(m_sift->messageTexts(),
                 (QStringList{FilterWindow::clearQuestion(), summary(0, 1, 2)}));
        QCOMPARE(caption4(), u"&START"_qs);
    }

    // Once the worker holds the first file, the queue shows the other two. c is deleted through
    // the current row, then d and b are added: b is already queued and is skipped, so the queue
    // becomes b, d.
    void queueEditsDuringARun() {
        const QStringList paths =
            writeFiles({"a@x.org\r\n", "b@x.org\r\n", "c@x.org\r\n", "d@x.org\r\n"});
        add(paths.mid(0, 3));
        QVERIFY(startHeld());
        QTRY_COMPARE(queue(), paths.mid(1, 2));
        UniformListView* list = form().queueView();
        list->setCurrentIndex(list->model()->index(1, 0)); // c
        SiftFixture::click(form(), QStringLiteral("deleteFilesButton"));
        add({paths[3], paths[1]});
        QCOMPARE(queue(), (QStringList{paths[1], paths[3]}));
        // The run reports the end of the first file before it takes in the
        // edits: they must not come undone on the way.
        m_sift->gate.step();
        QTRY_COMPARE(processed(), QStringList{paths[0]});
        QCOMPARE(queue(), (QStringList{paths[1], paths[3]}));
        // After release the run reads the edited queue, b then d, and never reads c.
        QVERIFY(releaseToEnd());
        QCOMPARE(processed(), (QStringList{paths[0], paths[1], paths[3]}));
        QCOMPARE(found(), (QStringList{u"a@x.org"_qs, u"b@x.org"_qs, u"d@x.org"_qs}));
        QVERIFY(queue().isEmpty());
        QCOMPARE(m_sift->messageTexts(), QStringList{summary(3, 0, 0)});
    }

    // Switching windows hides the filter window but does not stop the run, whose summary comes
    // while the compare window is showing.
    void runGoesOnWhileTheOtherWindowIsShown() {
        const QStringList paths = writeFiles({"a@x.org\r\n", "b@x.org\r\n"});
        add(paths);
        QVERIFY(startHeld());
        QTest::mouseClick(form().windowSwitch(), Qt::LeftButton);
        QVERIFY(m_sift->compareWindow().isVisible());
        QVERIFY(!form().isVisible());
        QVERIFY(releaseToEnd());
        QCOMPARE(processed(), paths);
        QCOMPARE(m_sift->messageTexts(), QStringList{summary(2, 0, 0)});
        // The compare window must be exposed before its switch can be clicked.
        QVERIFY(QTest::qWaitForWindowExposed(&m_sift->compareWindow()));
        QTest::mouseClick(m_sift->compareWindow().windowSwitch(), Qt::LeftButton);
        QVERIFY(form().isVisible());
        QVERIFY(!m_sift->compareWindow().isVisible());
        QCOMPARE(found(), (QStringList{u"a@x.org"_qs, u"b@x.org"_qs}));
    }

    // Rows found by the first files are in the view (laid out, at the top)
    // while the run is held before the last one.
    void foundListHasRowsDuringARun() {
        QByteArray many;
        for (int i = 0; i < 30000; ++i)
            many += "f" + QByteArray::number(i) + "@x.org\r\n";
        add(writeFiles({many, "last@x.org\r\n"}));
        QVERIFY(startHeld(1));
        QTRY_VERIFY(form().foundView()->model()->rowCount() >= 30000);
        UniformListView* view = form().foundView();
        // A valid index at a point near the top left shows the view has laid out its rows, and the
        // top row is the first one found.
        QTRY_VERIFY(view->indexAt(QPoint(4, 4)).isValid());
        QCOMPARE(view->indexAt(QPoint(4, 4)).data().toString(), u"f0@x.org"_qs);
        QVERIFY(releaseToEnd());
    }

    // Each window opens where the other one was, either way.
    void switchingKeepsThePlace() {
        CompareWindow& other = m_sift->compareWindow();
        form().move(form().pos() + QPoint(37, 23));
        const QPoint place = form().geometry().topLeft();
        QTest::mouseClick(form().windowSwitch(), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QCOMPARE(other.geometry().topLeft(), place);
        other.move(other.pos() + QPoint(11, 5));
        const QPoint back = other.geometry().topLeft();
        QTest::mouseClick(other.windowSwitch(), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        QCOMPARE(form().geometry().topLeft(), back);
    }

    // Space activates Add Files and Return activates Start, with no mouse; kFiveLines yields two
    // found lines.
    void keyboardOnly() {
        const QStringList paths = writeFiles({kFiveLines});
        m_sift->dialogs.willChooseFiles(paths);
        QTest::keyClick(SiftFixture::button(form(), QStringLiteral("addFilesButton")),
                        Qt::Key_Space);
        QCOMPARE(queue(), paths);
        QSignalSpy ended(&form(), &FilterWindow::runEnded);
        QTest::keyClick(SiftFixture::button(form(), QStringLiteral("startButton")), Qt::Key_Return);
        QVERIFY(ended.wait(10000));
        QCOMPARE(found().size(), 2);
    }

    // The list has two valid lines, one ending in LF only, an invalid line and a repeat. The saved
    // file holds the two found lines, each ending in CRLF, with the non-ASCII bytes unchanged.
    void save() {
        add(writeFiles({"\xe9t\xe9@x.org\r\nb@y.org\nno address\r\nb@y.org\r\n"}));
        QVERIFY(runToEnd());
        const QString target = m_sift->path(u"clean.txt"_qs);
        // The old content is longer than the new, so any part of it left behind would show in the
        // comparison below.
        m_sift->write(u"clean.txt"_qs, "old content that is longer than the new one\r\n");
        m_sift->dialogs.willChooseFile(target);
        QSignalSpy saved(&form().saver(), &ListSaver::saved);
        SiftFixture::click(form(), QStringLiteral("saveButton"));
        QVERIFY(saved.wait(10000));
        // The saved signal carries the target path first and whether the write succeeded second.
        QCOMPARE(saved.first().at(1).toBool(), true);
        QCOMPARE(SiftFixture::read(target), QByteArray("\xe9t\xe9@x.org\r\nb@y.org\r\n"));
        QCOMPARE(m_sift->messageTexts().last(), target);

        // The save dialog offers a default file name and confirms before it overwrites a file.
        const auto& call = m_sift->dialogs.fileDialogs().last();
        QCOMPARE(call.kind, FileDialogKind::Save);
        QCOMPARE(call.request.title, u"Kelsift"_qs);
        QCOMPARE(call.request.filter, u"txtfile (*.txt)|*.txt"_qs);
        QCOMPARE(call.request.fileName, u"KelEmail.txt"_qs);
        QVERIFY(call.request.confirmOverwrite);
    }

    // A chosen name without an extension is saved with .txt added, and the saved signal reports
    // that full path.
    void saveAddsTheDefaultExtension() {
        add(writeFiles({"a@x.org\r\n"}));
        QVERIFY(runToEnd());
        m_sift->dialogs.willChooseFile(m_sift->path(u"clean"_qs));
        QSignalSpy saved(&form().saver(), &ListSaver::saved);
        SiftFixture::click(form(), QStringLiteral("saveButton"));
        QVERIFY(saved.wait(10000));
        QCOMPARE(saved.first().at(0).toString(), m_sift->path(u"clean.txt"_qs));
        QCOMPARE(SiftFixture::read(m_sift->path(u"clean.txt"_qs)), QByteArray("a@x.org\r\n"));
    }

    // Saving does nothing when the found list is empty, and nothing when the dialog is cancelled.
    void saveDoesNothing_data() {
        QTest::addColumn<bool>("withFound");
        QTest::newRow("empty found list") << false;
        QTest::newRow("dialog cancelled") << true;
    }
    void saveDoesNothing() {
        QFETCH(bool, withFound);
        if (withFound) {
            add(writeFiles({"a@x.org\r\n"}));
            QVERIFY(runToEnd());
            m_sift->dialogs.reset();
            m_sift->dialogs.willCancelFileDialog();
        }
        SiftFixture::click(form(), QStringLiteral("saveButton"));
        // An empty found list brings up no dialog at all; a cancelled one is the only dialog
        // recorded.
        QCOMPARE(m_sift->dialogs.fileDialogs().size(), withFound ? 1 : 0);
        QVERIFY(m_sift->dialogs.messages().isEmpty());
        QVERIFY(!form().saver().isWriting());
        // The only .txt file allowed in the folder is the list written for the run, so a count of
        // 1 or 0 means nothing was saved.
        QCOMPARE(QDir(m_sift->path(QString())).entryList({u"*.txt"_qs}).size(), withFound ? 1 : 0);
    }

    // The target's folder does not exist, so the write fails. The next to last message still names
    // the target, and the last names it together with the system's reason.
    void failedSaveNamesTheFileAndTheReason() {
        add(writeFiles({"a@x.org\r\n"}));
        QVERIFY(runToEnd());
        const QString target = m_sift->path(u"no such folder/clean.txt"_qs);
        m_sift->dialogs.willChooseFile(target);
        QSignalSpy saved(&form().saver(), &ListSaver::saved);
        SiftFixture::click(form(), QStringLiteral("saveButton"));
        QVERIFY(saved.wait(10000));
        QCOMPARE(saved.first().at(1).toBool(), false);
        const QStringList texts = m_sift->messageTexts();
        QCOMPARE(texts.at(texts.size() - 2), target);
        QVERIFY2(texts.last().contains(target) && texts.last().contains(u"No such file"_qs),
                 qPrintable(texts.last()));
    }

    // Each row quits by the Quit button or by closing the window, and answers OK or Cancel.
    void quit_data() {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<bool>("ok");
        QTest::newRow("Quit, OK") << true << true;
        QTest::newRow("Quit, Cancel") << true << false;
        QTest::newRow("close box, OK") << false << true;
        QTest::newRow("close box, Cancel") << false << false;
    }
    // Either way the same question comes. OK emits quitRequested once and hides the window; Cancel
    // leaves it shown. The queue stays as it was in both cases.
    void quit() {
        QFETCH(bool, byButton);
        QFETCH(bool, ok);
        const QStringList paths = writeFiles({"a@x.org\r\n"});
        add(paths);
        QSignalSpy quitting(&m_sift->app(), &SiftApp::quitRequested);
        m_sift->dialogs.willAnswer(ok ? MessageAnswer::Ok : MessageAnswer::Cancel);
        if (byButton)
            SiftFixture::click(form(), QStringLiteral("quitButton"));
        else
            form().close();
        QCOMPARE(m_sift->messageTexts(), QStringList{u"Are you sure to quit?"_qs});
        QCOMPARE(quitting.count(), ok ? 1 : 0);
        QCOMPARE(form().isVisible(), !ok);
        QCOMPARE(queue(), paths);
    }

    // Quitting during a held run hides the window at once. After release the run ends without a
    // summary and the worker stops.
    void quitDuringARunStopsIt() {
        add(writeFiles({"a@x.org\r\n", "b@x.org\r\n"}));
        QVERIFY(startHeld());
        m_sift->dialogs.willAnswer(MessageAnswer::Ok);
        SiftFixture::click(form(), QStringLiteral("quitButton"));
        QVERIFY(!form().isVisible());
        QVERIFY(releaseToEnd());
        QCOMPARE(m_sift->messageTexts(), QStringList{u"Are you sure to quit?"_qs});
        QVERIFY(!form().isWorking());
    }

    // The link is black, turns pure blue while the mouse is over it, and turns black again when
    // the mouse leaves for the banner. A click opens the default vendor page, which the fixture
    // records in opened.
    void vendorLinkColour() {
        QCOMPARE(form().vendorLink()->textColor(), QColor(Qt::black));
        QTest::mouseMove(form().vendorLink());
        QTRY_COMPARE(form().vendorLink()->textColor(), QColor(0, 0, 255));
        QTest::mouseMove(form().banner(), QPoint(4, 4));
        QTRY_COMPARE(form().vendorLink()->textColor(), QColor(Qt::black));
        QTest::mouseClick(form().vendorLink(), Qt::LeftButton);
        QCOMPARE(m_sift->opened, std::vector<QUrl>{VendorLinks::defaults().vendorPage});
    }
};

QTEST_MAIN(FilterWindowTest)
#include "FilterWindowTest.moc"
