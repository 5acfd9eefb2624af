// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of a search: the start question, locking, counters,
// stop and resume, export, and the settings kept across program runs.
#include "FixtureSlot.h"
#include "MainWindowFixture.h"
#include "ToolbarButton.h"
#include "files/SettingsFile.h"
#include "run/SearchRun.h"
#include "text/ReadProgress.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <set>
#include <thread>

using namespace kel;
using kel::test::FixtureSlot;
using kel::test::MainWindowFixture;
using kel::test::runToEnd;

namespace {

// Copies the list in its own iteration order into a vector, so QCOMPARE can compare it element by
// element and print both sides when they differ.
std::vector<std::string> items(const IndexedList& list) {
    return {list.begin(), list.end()};
}

// A tree of folders whose files share addresses.
QString makeTree(MainWindowFixture& f, int files) {
    // File i goes to tree/(i%3)/(i%5)/f<i>.txt; for example, i = 7 lands in tree/1/2/f7.txt. So
    // even six files spread over several folders.
    for (int i = 0; i < files; ++i) {
        QByteArray text;
        for (int l = 0; l < 40; ++l)
            text += "x n" + QByteArray::number((i * 13 + l) % 311) + "@d" +
                    QByteArray::number(l % 7) + ".zz, y\r\n";
        f.write(QStringLiteral("tree/%1/%2/f%3.txt").arg(i % 3).arg(i % 5).arg(i), text);
    }
    // The folder is returned with a trailing slash, the form folder entries take in the queues of
    // these tests (compare "/nowhere/" and "/q/").
    return f.path(QStringLiteral("tree")) + QLatin1Char('/');
}

void queueOnly(MainWindow& form, std::initializer_list<std::string> entries) {
    // Only the queue is replaced. Results and processed stay as they were, which the start
    // question tests depend on.
    form.session().state().queue.assign(entries.begin(), entries.end());
}

// The result and processed lists of one uninterrupted run from root.
struct RunLists {
    // Both lists are kept in the order the session built them, so comparisons also check order.
    std::vector<std::string> results, processed;
};
// Runs a bare SearchSession on this thread with no window, stepping until it stops running. Its
// lists are the reference that stopped, resumed or restarted window runs must match exactly.
RunLists oneRun(const std::string& root) {
    SearchState state;
    state.queue = {root};
    SearchSession session(std::move(state));
    session.start();
    while (session.isRunning())
        session.step();
    return {items(session.state().results), items(session.state().processed)};
}

// Two 30 MB files at the top of a tree of 30 folders of 100 small files:
// the walk lists the folders, then reads the two files before any other.
std::string makeTreeWithBigFilesOnTop(MainWindowFixture& f) {
    // 30 << 20 is 31457280 bytes per file.
    constexpr int kBigBytes = 30 << 20;
    for (const char* name : {"a-big.txt", "b-big.txt"}) {
        QByteArray big;
        big.reserve(kBigBytes + 64);
        // Filler lines are appended until the size reaches kBigBytes. Every 5000th line (0, 5000,
        // 10000, …) carries an address such as "see big5000@a-big.txt.zz", so addresses are found
        // all along the file.
        for (int line = 0; big.size() < kBigBytes; ++line)
            big += line % 5000 == 0 ? "see big" + QByteArray::number(line) + "@" + name + ".zz\n"
                                    : QByteArray("no address on this line at all, only words\n");
        f.write(QStringLiteral("top/") + QString::fromUtf8(name), big);
    }
    for (int d = 0; d < 30; ++d)
        for (int i = 0; i < 100; ++i)
            f.write(QStringLiteral("top/d%1/f%2.txt").arg(d).arg(i),
                    "to u" + QByteArray::number(i) + "@s" + QByteArray::number(d) + ".zz\n");
    return f.path(QStringLiteral("top/")).toStdString();
}

} // namespace

class SearchWindowTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after every test function, so each test works on a
    // fixture made for it alone.
    void init() { m_fixture.make(); }
    void cleanup() { m_fixture.drop(); }

    void startAsksOnlyWhenResultsWouldBeLost();
    void startQuestionCancelKeepsEverything();
    void aRunLocksTheWindowAndTheEndUnlocksIt();
    void startRefusesAnEmptyExtensionList();
    void stopAndResumeEndWithTheListsOfOneRun();
    void aStopInsideABigFileKeepsItsPartAndResumesToOneRun();
    void exportAppliesTheNameRules_data();
    void exportAppliesTheNameRules();
    void exportKeepsAnExistingFileWhenReplacingIsRefused();
    void unreadableFilesAreCountedInTheStatusAndTheHint();
    void exportReportsAFailureAndAnEmptyList();
    void quitSavesEverythingAndTheNextStartRestoresIt();
    void cancelOrEscapeAtTheQuitQuestionKeepsTheWindow();
    void quitDuringASearchKeepsTheNextEntryAtTheHead();
    void eachSearchIsOnDiskWhenTheWindowUnlocks();
    void aSettingsFileWithOnlyTheOptionsRestoresThem();
    void longOptionTextsSurviveSavingWhole();

private:
    // Always asks the fixture for its current window rather than caching one, because quit and
    // open in a test can put another window in its place.
    MainWindow& form() { return m_fixture->form(); }
    FixtureSlot<MainWindowFixture> m_fixture;
};

// Each Start below is checked by how many messages the dialog recorder holds. The count only grows
// when a message or question was shown.
void SearchWindowTest::startAsksOnlyWhenResultsWouldBeLost() {
    auto& dialogs = m_fixture->dialogs;
    // An empty queue: no question, the start refuses.
    queueOnly(form(), {});
    // The empty queue is refused with a plain message. No question is asked, since results are
    // empty at this point.
    form().runCommand(ToolbarCommand::Start);
    QCOMPARE(dialogs.messages().size(), 1);
    QCOMPARE(dialogs.messages()[0].text, QStringLiteral("Specify the directory to start with."));
    QCOMPARE(dialogs.messages()[0].title, QStringLiteral("Kelvane"));

    // A queued folder and empty lists: no question.
    const std::string tree = makeTree(*m_fixture, 6).toStdString();
    queueOnly(form(), {tree});
    // runToEnd with no command starts with Start. The message count stays at 1, so a non-empty
    // queue with empty lists starts without asking.
    QVERIFY(runToEnd(form()));
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY(!form().session().state().results.empty());

    // After a finished search with a queue again: the question, OK clears first.
    queueOnly(form(), {m_fixture->write(QStringLiteral("one.txt"), "only@one.zz").toStdString()});
    // The Ok answer is queued before the start it answers. Results are cleared before the new
    // search, so afterwards they hold only this file's address and processed holds one entry.
    dialogs.willAnswer(MessageAnswer::Ok);
    QVERIFY(runToEnd(form()));
    QCOMPARE(dialogs.messages().size(), 2);
    QCOMPARE(
        dialogs.messages()[1].text,
        QStringLiteral(
            "Results will be cleared in order to start a new search. Are you sure to continue?"));
    QCOMPARE(dialogs.messages()[1].buttons, MessageButtons::OkCancel);
    QCOMPARE(items(form().session().state().results), std::vector<std::string>{"only@one.zz"});
    QCOMPARE(form().session().state().processed.size(), std::size_t(1));
}

void SearchWindowTest::startQuestionCancelKeepsEverything() {
    form().session().state().results.append("kept@a.zz");
    queueOnly(form(), {"/nowhere/"});
    // With Cancel the search never starts, so "/nowhere/" is never read and the queue keeps its
    // one entry.
    m_fixture->dialogs.willAnswer(MessageAnswer::Cancel);
    form().runCommand(ToolbarCommand::Start);
    QVERIFY(!form().isBusy());
    QCOMPARE(items(form().session().state().results), std::vector<std::string>{"kept@a.zz"});
    QCOMPARE(form().session().state().queue.size(), std::size_t(1));
}

void SearchWindowTest::aRunLocksTheWindowAndTheEndUnlocksIt() {
    const std::string tree = makeTree(*m_fixture, 60).toStdString();
    queueOnly(form(), {tree});
    // Sixty files give a run long enough that it is still busy when runCommand returns; the checks
    // below read the locked window.
    form().runCommand(ToolbarCommand::Start);
    QVERIFY(form().isBusy());
    // Every button but the minimize mark is disabled; all but these show their second face.
    const std::set<ToolbarCommand> keepNormalFace = {ToolbarCommand::Stop,
                                                     ToolbarCommand::AddFiles,
                                                     ToolbarCommand::AddFolder,
                                                     ToolbarCommand::DeleteSelected,
                                                     ToolbarCommand::DefaultExtensions,
                                                     ToolbarCommand::InternetTempFiles};
    // Minimize is skipped here and checked apart below, because it stays enabled. Only Stop is
    // enabled among the rest.
    for (const ToolbarEntry& entry : toolbarEntries()) {
        if (entry.command == ToolbarCommand::Minimize)
            continue;
        ToolbarButton* b = form().toolbarButton(entry.command);
        QCOMPARE(b->isEnabled(), entry.command == ToolbarCommand::Stop);
        QCOMPARE(b->face(), keepNormalFace.count(entry.command) ? Face::Normal : Face::Hot);
    }
    QVERIFY(form().toolbarButton(ToolbarCommand::Minimize)->isEnabled());
    QVERIFY(!form().extensionsEdit()->isEnabled());
    QVERIFY(!form().filterEdit(ResultFilters::KeepNames)->isEnabled());
    // The elapsed counter starts at the singular "0 Second"; once the run ends it ends with "
    // Seconds".
    QCOMPARE(form().counterLabel(MainWindow::Counter::Elapsed)->text(), QStringLiteral("0 Second"));
    QVERIFY(!form().findChild<QWidget*>(QStringLiteral("busyAnimation"))->isHidden());
    QVERIFY(!form().findChild<QWidget*>(QStringLiteral("magnifier"))->isHidden());

    QVERIFY(QTest::qWaitFor([&] { return !form().isBusy(); }, 30000));
    // At the end every button is enabled except Stop and Resume. Both of these also show their
    // second face.
    for (const ToolbarEntry& entry : toolbarEntries())
        QCOMPARE(form().toolbarButton(entry.command)->isEnabled(),
                 entry.command != ToolbarCommand::Stop && entry.command != ToolbarCommand::Resume);
    QCOMPARE(form().toolbarButton(ToolbarCommand::Stop)->face(), Face::Hot);
    QCOMPARE(form().toolbarButton(ToolbarCommand::Resume)->face(),
             Face::Hot); // queue empty: nothing to resume
    QVERIFY(form().extensionsEdit()->isEnabled());
    QCOMPARE(form().statusLine()->text(), QStringLiteral("Search Completed."));
    // Each counter and each view's row count must equal the size of the matching list after the
    // run.
    const auto& st = form().session().state();
    QCOMPARE(form().counterLabel(MainWindow::Counter::EmailsFound)->text(),
             QString::number(st.results.size()));
    QCOMPARE(form().counterLabel(MainWindow::Counter::ProcessedFiles)->text(),
             QString::number(st.processed.size()));
    QCOMPARE(form().counterLabel(MainWindow::Counter::QueuedFiles)->text(), QStringLiteral("0"));
    QCOMPARE(form().resultsView()->model()->rowCount(), int(st.results.size()));
    QCOMPARE(form().processedView()->model()->rowCount(), int(st.processed.size()));
    QCOMPARE(form().queueView()->model()->rowCount(), 0);
    QVERIFY(form()
                .counterLabel(MainWindow::Counter::Elapsed)
                ->text()
                .endsWith(QStringLiteral(" Seconds")));
}

void SearchWindowTest::startRefusesAnEmptyExtensionList() {
    // Results are empty here, so the only message can be the refusal about extensions.
    form().extensionsEdit()->clear();
    form().runCommand(ToolbarCommand::Start);
    QVERIFY(!form().isBusy());
    QCOMPARE(m_fixture->dialogs.messages().size(), 1);
    QCOMPARE(m_fixture->dialogs.messages()[0].text,
             QStringLiteral("Specify at least one file extension type to start searching."));
}

void SearchWindowTest::stopAndResumeEndWithTheListsOfOneRun() {
    // 150 files make a run long enough to be stopped after 10 processed files with files still
    // left.
    const std::string tree = makeTree(*m_fixture, 150).toStdString();
    const RunLists expected = oneRun(tree);

    queueOnly(form(), {tree});
    form().runCommand(ToolbarCommand::Start);
    QVERIFY(
        QTest::qWaitFor([&] { return form().session().state().processed.size() >= 10; }, 30000));
    form().runCommand(ToolbarCommand::Stop);
    QTRY_VERIFY(!form().isBusy());
    // A stop inside a file says so after this.
    QVERIFY(form().statusLine()->text().startsWith(QStringLiteral("Search Completed.")));
    // The stop can land after the last entry, leaving nothing queued. Resume is only exercised
    // when something is left.
    if (!form().session().state().queue.empty()) {
        QVERIFY(form().toolbarButton(ToolbarCommand::Resume)->isEnabled());
        QVERIFY(runToEnd(form(), ToolbarCommand::Resume));
    }
    // Stop followed by Resume must neither lose nor repeat any address or file compared with one
    // uninterrupted run.
    QCOMPARE(items(form().session().state().results), expected.results);
    QCOMPARE(items(form().session().state().processed), expected.processed);
    QCOMPARE(form().resultsView()->model()->rowCount(), int(expected.results.size()));
}

// The reading of the first big file, slowed down here, shows in the status
// line. A STOP inside it keeps what it had found and offers RESUME though no
// file was done, after a restart too; a RESUME stopped again before it was
// done leaves counters that agree with the lists; going on ends with the
// lists of one run.
void SearchWindowTest::aStopInsideABigFileKeepsItsPartAndResumesToOneRun() {
    const std::string tree = makeTreeWithBigFilesOnTop(*m_fixture);
    const std::string big = tree + "a-big.txt";
    const RunLists expected = oneRun(tree);
    // Sleeps 20 ms after each progress report once progress.size exceeds 1 << 20 (1048576). Only
    // the 30 MB files qualify, so their reading slows while the small files do not.
    m_fixture->afterRead = [](const ReadProgress& progress) {
        if (progress.size.load() > (1U << 20))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    m_fixture->open();
    const auto state = [&]() -> const SearchState& {
        return form().session().state();
    };
    const auto counter = [&](MainWindow::Counter c) {
        return form().counterLabel(c)->text();
    };
    // Group 1 is the shown path and group 2 the percentage; for example, "Searching
    // …/top/a-big.txt (42% read)" gives "…/top/a-big.txt" and "42".
    const QRegularExpression reading(QStringLiteral(R"(^Searching (.*) \((\d+)% read\)$)"));
    const auto stopInsideTheBigFile = [&](ToolbarCommand command) {
        form().runCommand(command);
        QRegularExpressionMatch shown;
        QVERIFY(QTest::qWaitFor(
            [&] { return (shown = reading.match(form().statusLine()->text())).hasMatch(); },
            30000));
        // A shown path may be shortened with a leading ellipsis (U+2026). The part after the last
        // one must end the real path; with no ellipsis, section gives the whole text.
        QVERIFY2(QString::fromStdString(big).endsWith(shown.captured(1).section(QChar(0x2026), -1)),
                 qPrintable(shown.captured(0)));
        QVERIFY(shown.captured(2).toInt() <= 100);
        // The shortened text must fit the label's current width.
        QVERIFY(form().statusLine()->sizeHint().width() <= form().statusLine()->width());
        form().runCommand(ToolbarCommand::Stop);
        QTRY_VERIFY(!form().isBusy());
        // The partly read file stays at the head of the queue and is not listed as processed.
        QCOMPARE(state().queue.front(), big);
        QVERIFY(state().processed.empty());
        QVERIFY(form().statusLine()->text().startsWith(QStringLiteral("Search Completed.")));
        // With nothing processed, both QueuedFiles and TotalFiles equal the queue size.
        QCOMPARE(counter(MainWindow::Counter::QueuedFiles), QString::number(state().queue.size()));
        QCOMPARE(counter(MainWindow::Counter::TotalFiles), QString::number(state().queue.size()));
        QCOMPARE(form().queueView()->model()->rowCount(), int(state().queue.size()));
        QCOMPARE(form().resultsView()->model()->rowCount(), int(state().results.size()));
        // Resume is offered even though not one file has been finished.
        QVERIFY(form().toolbarButton(ToolbarCommand::Resume)->isEnabled());
    };

    queueOnly(form(), {tree});
    stopInsideTheBigFile(ToolbarCommand::Start);
    // What the part read had found, in the order of one run.
    QVERIFY(!state().results.empty());
    // The addresses found so far must be exactly the first part.size() results of one run, in the
    // same order.
    const std::vector<std::string> part = items(state().results);
    QCOMPARE(part, std::vector<std::string>(expected.results.begin(),
                                            expected.results.begin() + part.size()));
    QVERIFY(form().statusLine()->text().contains(QString::fromStdString(big)));
    QCOMPARE(counter(MainWindow::Counter::EmailsFound), QString::number(part.size()));

    // A quit and a fresh open must bring back the partial results, and Resume must still be
    // enabled.
    QVERIFY(m_fixture->quit());
    m_fixture->open();
    QCOMPARE(items(state().results), part);
    QVERIFY(form().toolbarButton(ToolbarCommand::Resume)->isEnabled());

    // The second stop inside the big file comes after a Resume. Going on from there must still end
    // with one run's lists, so the part of the file read twice adds no duplicates.
    stopInsideTheBigFile(ToolbarCommand::Resume);
    QVERIFY(runToEnd(form(), ToolbarCommand::Resume));
    QCOMPARE(items(state().results), expected.results);
    QCOMPARE(items(state().processed), expected.processed);
    QCOMPARE(counter(MainWindow::Counter::QueuedFiles), QStringLiteral("0"));
}

void SearchWindowTest::exportAppliesTheNameRules_data() {
    // "chosen" is the name the file dialog returns, and "written" is the file that must end up
    // holding the list.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // The dialog asked about the name the user typed; a name that gets ".txt"
    // and exists is asked about again.
    QTest::addColumn<bool>("askedAgain");
    // "out/list" gets ".txt"; "out/list.txt" already exists (written below), so the question is
    // asked again.
    QTest::newRow("no extension") << QStringLiteral("out/list") << QStringLiteral("out/list.txt")
                                  << true;
    // A name already ending in ".txt" is used as typed; the save dialog's own overwrite check
    // covers it, so no second question.
    QTest::newRow("txt kept") << QStringLiteral("out/list.txt") << QStringLiteral("out/list.txt")
                              << false;
    // The suffix test is case-sensitive: ".TXT" is not taken as ".txt", so another ".txt" is
    // appended.
    QTest::newRow("capital TXT gets another")
        << QStringLiteral("out/LIST.TXT") << QStringLiteral("out/LIST.TXT.txt") << true;
}

void SearchWindowTest::exportAppliesTheNameRules() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, askedAgain);
    // Results are added b before a. The export keeps this order rather than sorting (see the
    // content check below).
    form().session().state().results.append("b@b.zz");
    form().session().state().results.append("a@a.zz");
    // The 300 bytes are longer than the 16 bytes written, so the content check also proves the old
    // file is truncated.
    m_fixture->write(written, QByteArray(300, 'x')); // an older, longer file is replaced whole
    m_fixture->dialogs.willChooseFile(m_fixture->path(chosen));
    if (askedAgain)
        m_fixture->dialogs.willAnswer(MessageAnswer::Ok);
    QVERIFY(runToEnd(form(), ToolbarCommand::Export));
    QCOMPARE(m_fixture->dialogs.messages().size(), askedAgain ? 1 : 0);
    if (askedAgain)
        QCOMPARE(m_fixture->dialogs.messages().at(0).text,
                 QFileInfo(written).fileName() +
                     QStringLiteral(" already exists.\nDo you want to replace it?"));
    // The first recorded file dialog must be a Save dialog with the default name, the title and
    // overwrite confirmation.
    const auto& call = m_fixture->dialogs.fileDialogs().at(0);
    QCOMPARE(call.kind, FileDialogKind::Save);
    QCOMPARE(call.request.fileName, QStringLiteral("KelEmail.txt"));
    QCOMPARE(call.request.title, QStringLiteral("Kelvane"));
    QVERIFY(call.request.confirmOverwrite);
    QFile file(m_fixture->path(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("b@b.zz\r\na@a.zz\r\n"));
    // lastFolder becomes the folder of the written file, with a trailing slash.
    QCOMPARE(QString::fromStdString(form().session().state().lastFolder),
             m_fixture->path(QStringLiteral("out/")));

    // The next dialog opens in that folder.
    m_fixture->dialogs.willCancelFileDialog();
    QVERIFY(runToEnd(form(), ToolbarCommand::Export));
    QCOMPARE(m_fixture->dialogs.fileDialogs().at(1).request.initialFolder,
             m_fixture->path(QStringLiteral("out/")));
}

void SearchWindowTest::exportKeepsAnExistingFileWhenReplacingIsRefused() {
    form().session().state().results.append("a@a.zz");
    const QString kept = m_fixture->write(QStringLiteral("out/keep.txt"), "older list\r\n");
    m_fixture->dialogs.willChooseFile(m_fixture->path(QStringLiteral("out/keep")));
    // Cancel at the replace question writes nothing: the old file keeps its text, and no file
    // appears under the typed name without extension.
    m_fixture->dialogs.willAnswer(MessageAnswer::Cancel);
    QVERIFY(runToEnd(form(), ToolbarCommand::Export));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("older list\r\n"));
    QVERIFY(!QFileInfo::exists(m_fixture->path(QStringLiteral("out/keep"))));

    // A new name needs no question.
    m_fixture->dialogs.willChooseFile(m_fixture->path(QStringLiteral("out/fresh")));
    QVERIFY(runToEnd(form(), ToolbarCommand::Export));
    // The count stays at the one question from before, so the fresh name was written without
    // asking.
    QCOMPARE(m_fixture->dialogs.messages().size(), 1);
    QVERIFY(QFileInfo::exists(m_fixture->path(QStringLiteral("out/fresh.txt"))));
}

void SearchWindowTest::unreadableFilesAreCountedInTheStatusAndTheHint() {
    const QString good = m_fixture->write(QStringLiteral("in/good.txt"), "g@g.zz\r\n");
    const QString bad = m_fixture->path(QStringLiteral("in/bad.txt"));
    // Exists, and reading it fails even for root.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), bad));
    // One readable and one unreadable file are queued, so the counts below are told apart.
    queueOnly(form(), {good.toStdString(), bad.toStdString()});
    QVERIFY(runToEnd(form()));
    QCOMPARE(form().statusLine()->text(), QStringLiteral("Search Completed. Unreadable files: 1"));
    // A mouse move over the processed list's viewport swaps the status line for a hint. The hint
    // counts the unreadable file among the 2 processed.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(form().processedView()->viewport(), &move);
    QCOMPARE(form().statusLine()->text(),
             QStringLiteral("Amount of processed files is 2. Unreadable files: 1"));

    // A run that reads everything says nothing of it.
    queueOnly(form(), {good.toStdString()});
    m_fixture->dialogs.willAnswer(MessageAnswer::Ok); // results would be lost
    QVERIFY(runToEnd(form()));
    QCOMPARE(form().statusLine()->text(), QStringLiteral("Search Completed."));
}

void SearchWindowTest::exportReportsAFailureAndAnEmptyList() {
    // With no results the export stops at a message and never opens a file dialog.
    QVERIFY(runToEnd(form(), ToolbarCommand::Export));
    QCOMPARE(m_fixture->dialogs.messages().at(0).text,
             QStringLiteral("No Exportable Email Address."));
    QVERIFY(m_fixture->dialogs.fileDialogs().isEmpty());

    form().session().state().results.append("a@a.zz");
    // A regular file stands where a folder is needed, so writing under it fails. The second
    // message must name the full path.
    const QString blocker = m_fixture->write(QStringLiteral("blocker"), "a file, not a folder");
    m_fixture->dialogs.willChooseFile(blocker + QStringLiteral("/KelEmail.txt"));
    QVERIFY(runToEnd(form(), ToolbarCommand::Export));
    const QString message = m_fixture->dialogs.messages().at(1).text;
    QVERIFY2(message.contains(blocker + QStringLiteral("/KelEmail.txt")), qPrintable(message));
}

void SearchWindowTest::quitSavesEverythingAndTheNextStartRestoresIt() {
    // Every list, the last folder and two option fields are set, so the reopened window can be
    // checked for each.
    SearchState& st = form().session().state();
    st.queue = {"/q/", "/q/file name.txt"};
    st.processed.append("/p/one.txt");
    st.results.append("jo@cd.zz");
    st.lastFolder = "/last/";
    form().extensionsEdit()->setText(QStringLiteral("txt,eml"));
    form().filterEdit(ResultFilters::RemoveDomains)->setText(QStringLiteral("spam.zz"));
    QVERIFY(m_fixture->quit());
    QCOMPARE(m_fixture->dialogs.messages().at(0).text, QStringLiteral("Are you sure to quit?"));

    MainWindow& again = m_fixture->open();
    const SearchState& back = again.session().state();
    QCOMPARE(std::vector<std::string>(back.queue.begin(), back.queue.end()),
             (std::vector<std::string>{"/q/", "/q/file name.txt"}));
    QCOMPARE(items(back.processed), std::vector<std::string>{"/p/one.txt"});
    QCOMPARE(items(back.results), std::vector<std::string>{"jo@cd.zz"});
    QCOMPARE(back.lastFolder, std::string("/last/"));
    QCOMPARE(again.extensionsEdit()->text(), QStringLiteral("txt,eml"));
    QCOMPARE(again.filterEdit(ResultFilters::RemoveDomains)->text(), QStringLiteral("spam.zz"));
    // After the restart Resume is enabled with its normal face, Stop is disabled, and the
    // TotalFiles counter is empty until a run.
    QVERIFY(again.toolbarButton(ToolbarCommand::Resume)
                ->isEnabled()); // queue and processed list both hold entries
    QCOMPARE(again.toolbarButton(ToolbarCommand::Resume)->face(), Face::Normal);
    QVERIFY(!again.toolbarButton(ToolbarCommand::Stop)->isEnabled());
    QCOMPARE(again.queueView()->model()->rowCount(), 2);
    QVERIFY(again.counterLabel(MainWindow::Counter::TotalFiles)->text().isEmpty());
}

void SearchWindowTest::cancelOrEscapeAtTheQuitQuestionKeepsTheWindow() {
    // A recognisable settings file is written first, so any save after a cancelled quit would show
    // up as changed content.
    const QString settings =
        m_fixture->write(QStringLiteral("config/Kelvane/mxpl.dll"), "untouched\r\n");
    form().show();
    m_fixture->dialogs.willAnswer(MessageAnswer::Cancel);
    // Escape raises the same quit question as the Quit command; both are cancelled here.
    QTest::keyClick(&form(), Qt::Key_Escape);
    QCOMPARE(m_fixture->dialogs.messages().size(), 1);
    QCOMPARE(m_fixture->dialogs.messages()[0].text, QStringLiteral("Are you sure to quit?"));
    QVERIFY(form().isVisible());
    m_fixture->dialogs.willAnswer(MessageAnswer::Cancel);
    form().runCommand(ToolbarCommand::Quit);
    QVERIFY(form().isVisible());
    QFile file(settings);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("untouched\r\n"));
}

void SearchWindowTest::quitDuringASearchKeepsTheNextEntryAtTheHead() {
    const std::string tree = makeTree(*m_fixture, 150).toStdString();
    queueOnly(form(), {tree});
    form().runCommand(ToolbarCommand::Start);
    // Quit is requested while the run is going, after at least five files.
    QVERIFY(QTest::qWaitFor([&] { return form().session().state().processed.size() >= 5; }, 30000));
    QVERIFY(m_fixture->quit());
    // Once quit has returned, the run is no longer busy; the queue and processed list read at that
    // point are what must come back.
    QVERIFY(!form().isBusy());
    const auto queue = form().session().state().queue;
    const auto processed = items(form().session().state().processed);

    MainWindow& again = m_fixture->open();
    QCOMPARE(std::vector<std::string>(again.session().state().queue.begin(),
                                      again.session().state().queue.end()),
             std::vector<std::string>(queue.begin(), queue.end()));
    QCOMPARE(items(again.session().state().processed), processed);
    // Resume is enabled after the restart exactly when something was left in the queue.
    QCOMPARE(again.toolbarButton(ToolbarCommand::Resume)->isEnabled(), !queue.empty());
}

void SearchWindowTest::eachSearchIsOnDiskWhenTheWindowUnlocks() {
    queueOnly(form(), {makeTree(*m_fixture, 40).toStdString()});
    QVERIFY(runToEnd(form()));
    QVERIFY(form().toolbarButton(ToolbarCommand::Start)->isEnabled());
    IoStatus status;
    // The settings file is read straight from disk right after the window unlocks. Its lists must
    // equal the window's, so the save is done by the time Start is enabled.
    const SearchState saved = SettingsFile::load(m_fixture->settingsPath().toStdString(),
                                                 m_fixture->programFolder().toStdString(), &status);
    QVERIFY2(status.ok, status.message.c_str());
    QVERIFY(!saved.results.empty());
    QCOMPARE(items(saved.results), items(form().session().state().results));
    QCOMPARE(items(saved.processed), items(form().session().state().processed));
}

void SearchWindowTest::longOptionTextsSurviveSavingWhole() {
    QStringList domains;
    // 5000 names such as "spam-domain-0.zz" joined by commas make a text longer than 32767
    // characters.
    for (int i = 0; i < 5000; ++i)
        domains << QStringLiteral("spam-domain-%1.zz").arg(i);
    const QString list = domains.join(u',');
    QVERIFY(list.size() > 32767);
    form().filterEdit(ResultFilters::RemoveDomains)->setText(list);
    form().extensionsEdit()->setText(list);
    m_fixture->dialogs.willAnswer(MessageAnswer::Ok);
    // The Ok queued above answers the quit question, so confirmQuit saves the settings.
    QVERIFY(form().confirmQuit());

    MainWindow& again = m_fixture->open();
    // Both texts must come back whole, with nothing cut off beyond 32767 characters.
    QCOMPARE(again.filterEdit(ResultFilters::RemoveDomains)->text(), list);
    QCOMPARE(again.extensionsEdit()->text(), list);
}

void SearchWindowTest::aSettingsFileWithOnlyTheOptionsRestoresThem() {
    m_fixture->close();
    m_fixture->write(QStringLiteral("config/Kelvane/mxpl.dll"), "txt\r\na.zz\r\n\r\nsales\r\n\r\n");
    MainWindow& f = m_fixture->open();
    QCOMPARE(f.extensionsEdit()->text(), QStringLiteral("txt"));
    QCOMPARE(f.filterEdit(ResultFilters::KeepDomains)->text(), QStringLiteral("a.zz"));
    QCOMPARE(f.filterEdit(ResultFilters::KeepNames)->text(), QStringLiteral("sales"));
    // With no lists in the file, the queue is empty, lastFolder falls back to the program folder
    // and Resume stays disabled.
    QVERIFY(f.session().state().queue.empty());
    QCOMPARE(QString::fromStdString(f.session().state().lastFolder), m_fixture->programFolder());
    QVERIFY(!f.toolbarButton(ToolbarCommand::Resume)->isEnabled());
}

QTEST_MAIN(SearchWindowTest)
#include "SearchWindowTest.moc"
