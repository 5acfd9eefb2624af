// SPDX-License-Identifier: GPL-3.0-or-later
// The queue commands, the option panels, the hover hints of the smaller
// controls, the list scroll buttons and the underline animation.
#include "EntryListModel.h"
#include "FixtureSlot.h"
#include "ImageControl.h"
#include "ListScrollButtons.h"
#include "MainWindowFixture.h"
#include "MenuUnderline.h"
#include "ToolbarButton.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace kel;
using kel::test::FixtureSlot;
using kel::test::MainWindowFixture;
using kel::test::runToEnd;

namespace {

// Copies the session's queue into a vector so that QCOMPARE can compare it with a literal list and
// print both sides when they differ.
std::vector<std::string> queueOf(MainWindow& form) {
    const auto& q = form.session().state().queue;
    return {q.begin(), q.end()};
}

// The Internet cache entry as a std::string, so it compares equal to queue elements and fits into
// the expected vectors.
const std::string kMarker(kInternetCacheEntry);

// A pointer move delivered straight to the control, as the window system would.
void pointAt(QWidget* widget) {
    // Position (2, 2) lies inside the control, no button is held, so the control sees a hover
    // rather than a drag. sendEvent delivers it synchronously, so the status line can be read
    // right after the call without running the event loop.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

// QtTest runs init before and cleanup after each test function, so every test gets its own
// fixture: a fresh window, dialog script and temporary folder.
class QueueCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture.make(); }
    void cleanup() { m_fixture.drop(); }

    void theInternetFilesMarkerIsQueuedOnce();
    void addSingleFilesKeepsWantedUnqueuedFiles();
    void addFolderAppendsASlashOnce();
    void deleteRemovesTheSelectedEntries_data();
    void deleteRemovesTheSelectedEntries();
    void importCountsEveryKindOfLine();
    void importOfShortLinesOnlyImportsNothing();
    void exportProcessedFilesWritesTheListOrSaysThereIsNone();
    void clearAsksAndPutsTheMarkerBack();
    void sortOrdersTheAddressesIgnoringCase();
    void restoreDefaultExtensions();
    void hintsOfTheSmallerControls_data();
    void hintsOfTheSmallerControls();
    void tabsSwitchThePanelsAndKeepTheValues();
    void scrollButtonsMoveTheSelection();
    void scrollingOntoARepeatedEntrySelectsItsFirstRow();
    void rightClickOffersTheExportAndTheCsv();
    void underlineGlidesToItsTargetInFifteenTicks();

private:
    // Always goes through the fixture, so after openWith replaces the window this returns the new
    // one.
    MainWindow& form() { return m_fixture->form(); }
    // Looks the control up by object name among the window's descendants. It is null when no child
    // has that name or the child is not an ImageControl.
    ImageControl* image(const QString& name) { return form().findChild<ImageControl*>(name); }
    FixtureSlot<MainWindowFixture> m_fixture;
};

// The queue is emptied first, so the command runs twice on a queue without the marker. The second
// run must add nothing, and the view's single row shows the model follows the queue.
void QueueCommandsTest::theInternetFilesMarkerIsQueuedOnce() {
    form().session().state().queue.clear();
    form().runCommand(ToolbarCommand::InternetTempFiles);
    form().runCommand(ToolbarCommand::InternetTempFiles);
    QCOMPARE(queueOf(form()), std::vector<std::string>{kMarker});
    QCOMPARE(form().queueView()->model()->rowCount(), 1);
}

// c.TXT is already queued and the extensions field holds only "txt". Choosing a, b and c leaves c
// in its first place once, appends a, and drops b.doc for its extension.
void QueueCommandsTest::addSingleFilesKeepsWantedUnqueuedFiles() {
    const QString a = m_fixture->write(QStringLiteral("pick/a.txt"), "");
    const QString b = m_fixture->write(QStringLiteral("pick/b.doc"), "");
    const QString c = m_fixture->write(QStringLiteral("pick/c.TXT"), "");
    form().extensionsEdit()->setText(QStringLiteral("txt"));
    form().session().state().queue = {c.toStdString()};
    m_fixture->dialogs.willChooseFiles({a, b, c});
    form().runCommand(ToolbarCommand::AddFiles);
    // fileDialogs() records each file dialog shown, in order, so index 0 is this command's dialog.
    const auto& call = m_fixture->dialogs.fileDialogs().at(0);
    QCOMPARE(call.kind, FileDialogKind::OpenMany);
    // The filter is built from the extensions field: "txt" becomes "*.txt".
    QCOMPARE(call.request.filter, QStringLiteral("All Acceptable Files|*.txt"));
    QCOMPARE(queueOf(form()), (std::vector<std::string>{c.toStdString(), a.toStdString()}));
    // The folder of the chosen files is remembered with a trailing slash.
    QCOMPARE(QString::fromStdString(form().session().state().lastFolder),
             m_fixture->path(QStringLiteral("pick/")));

    // A cancelled dialog adds nothing, so the queue keeps its two entries.
    m_fixture->dialogs.willCancelFileDialog();
    form().runCommand(ToolbarCommand::AddFiles);
    QCOMPARE(queueOf(form()).size(), std::size_t(2));

    // With the field empty the filter still ends in "*." with no extension after it. Index 2 is
    // the third dialog of this test.
    form().extensionsEdit()->clear();
    m_fixture->dialogs.willCancelFileDialog();
    form().runCommand(ToolbarCommand::AddFiles);
    QCOMPARE(m_fixture->dialogs.fileDialogs().at(2).request.filter,
             QStringLiteral("All Acceptable Files|*."));
}

// "/" already ends in a slash and is queued as is. The data folder chosen twice gives one entry
// with one slash appended, and the cancelled dialog adds nothing.
void QueueCommandsTest::addFolderAppendsASlashOnce() {
    form().session().state().queue.clear();
    m_fixture->dialogs.willChooseFolder(QStringLiteral("/"));
    form().runCommand(ToolbarCommand::AddFolder);
    const QString data = m_fixture->path(QStringLiteral("data"));
    QDir().mkpath(data);
    m_fixture->dialogs.willChooseFolder(data);
    form().runCommand(ToolbarCommand::AddFolder);
    m_fixture->dialogs.willChooseFolder(data);
    form().runCommand(ToolbarCommand::AddFolder);
    m_fixture->dialogs.willCancelFolderDialog();
    form().runCommand(ToolbarCommand::AddFolder);
    QCOMPARE(queueOf(form()), (std::vector<std::string>{"/", data.toStdString() + "/"}));
    QCOMPARE(m_fixture->dialogs.folderDialogs().at(0).title,
             QStringLiteral("Add all files under the directory"));
}

// Each row names the rows to select, the row to make current and the routes that must stay queued.
void QueueCommandsTest::deleteRemovesTheSelectedEntries_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("focus"); // -1: on the last selected row
    QTest::addColumn<QStringList>("left");
    // SkipEmptyParts makes routes("") an empty list, which the "all" row needs.
    const auto routes = [](const char* text) {
        return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    // Nothing is selected while row 4 is current: deletion follows the selection, not the current
    // row, so all five stay.
    QTest::newRow("none") << QList<int>{} << 4 << routes("/a /b /c /d /e");
    QTest::newRow("one") << QList<int>{2} << -1 << routes("/a /b /d /e");
    // Row 4 being current does not add it to the deletion; only the selected row 2 goes.
    QTest::newRow("one, focus on another row") << QList<int>{2} << 4 << routes("/a /b /d /e");
    QTest::newRow("two of five") << QList<int>{1, 3} << -1 << routes("/a /c /e");
    QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4} << -1 << routes("");
}

void QueueCommandsTest::deleteRemovesTheSelectedEntries() {
    QFETCH(QList<int>, selected);
    QFETCH(int, focus);
    QFETCH(QStringList, left);
    // A new window over exactly these five routes makes rows 0 to 4 stand for /a to /e.
    SearchState state;
    state.queue = {"/a", "/b", "/c", "/d", "/e"};
    m_fixture->openWith(state);
    UniformListView* list = form().queueView();
    QCOMPARE(list->model()->rowCount(), 5);
    // Each selected row also becomes current without touching the selection (NoUpdate). With focus
    // -1, the current row therefore ends on the last selected row.
    for (int row : selected) {
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                                QItemSelectionModel::NoUpdate);
    }
    // A focus of 0 or more moves only the current row after the selection is made.
    if (focus >= 0)
        list->selectionModel()->setCurrentIndex(list->model()->index(focus, 0),
                                                QItemSelectionModel::NoUpdate);
    form().runCommand(ToolbarCommand::DeleteSelected);
    QStringList queue;
    for (const std::string& e : queueOf(form()))
        queue << QString::fromStdString(e);
    QCOMPARE(queue, left);
    // The view must lose the same rows as the queue.
    QCOMPARE(list->model()->rowCount(), int(left.size()));
}

// The list mixes a real file, a missing folder, a one-character line, a relative path, a repeat of
// the file, an already processed file and a blank line. Only the file and the folder, given a
// trailing slash, end up queued; the message counts 2 imported, 2 duplicate and 1 invalid.
void QueueCommandsTest::importCountsEveryKindOfLine() {
    const QString existing = m_fixture->write(QStringLiteral("in/found.txt"), "x");
    const QString missingFolder = m_fixture->path(QStringLiteral("no/such/folder"));
    const QString done = m_fixture->write(QStringLiteral("done/already.txt"), "y");
    // done is recorded as processed before the import, so its line in the list meets an already
    // processed path.
    form().session().state().processed.append(done.toStdString());
    // Lines end with CRLF, and the list ends with an empty line.
    const QByteArray list = existing.toUtf8() + "\r\n" + missingFolder.toUtf8() +
                            "\r\nx\r\nrelative/path.txt\r\n" + existing.toUtf8() + "\r\n" +
                            done.toUtf8() + "\r\n\r\n";
    const QString listFile = m_fixture->write(QStringLiteral("lists/KelFiles.txt"), list);
    form().session().state().queue.clear();
    m_fixture->dialogs.willChooseFile(listFile);
    form().runCommand(ToolbarCommand::ImportFileList);
    QCOMPARE(queueOf(form()),
             (std::vector<std::string>{existing.toStdString(), missingFolder.toStdString() + "/"}));
    // The separators in the message are "\n\r", the reverse of the list's "\r\n", and the text is
    // compared exactly.
    QCOMPARE(
        m_fixture->dialogs.messages().at(0).text,
        QStringLiteral(
            "File route imported: 2\n\r\n\rDuplicate file route: 2\n\rInvalid file route: 1\n\r\n\r"
            "Please click 'RESUME' button to start searching."));
    QVERIFY(form().toolbarButton(ToolbarCommand::Resume)->isEnabled());
    QCOMPARE(form().toolbarButton(ToolbarCommand::Resume)->face(), Face::Normal);
    // Import uses a single-file Open dialog, unlike AddFiles, which uses OpenMany.
    QCOMPARE(m_fixture->dialogs.fileDialogs().at(0).kind, FileDialogKind::Open);
}

void QueueCommandsTest::importOfShortLinesOnlyImportsNothing() {
    // The last line "/x" has no line ending, and every line is at most two characters long.
    const QString listFile = m_fixture->write(QStringLiteral("short.txt"), "ab\r\nc\r\n\r\n/x");
    m_fixture->dialogs.willChooseFile(listFile);
    form().runCommand(ToolbarCommand::ImportFileList);
    QCOMPARE(m_fixture->dialogs.messages().at(0).text, QStringLiteral("No file route import."));
    QVERIFY(
        form().toolbarButton(ToolbarCommand::Resume)->isEnabled()); // the marker is in the queue
}

// With no processed files the export only shows a message and opens no file dialog.
void QueueCommandsTest::exportProcessedFilesWritesTheListOrSaysThereIsNone() {
    QVERIFY(runToEnd(form(), ToolbarCommand::ExportProcessed));
    QCOMPARE(m_fixture->dialogs.messages().at(0).text, QStringLiteral("No Exportable Files."));
    QVERIFY(m_fixture->dialogs.fileDialogs().isEmpty());

    // The space in the first path must be written as is, unquoted.
    form().session().state().processed.append("/p/a b.txt");
    form().session().state().processed.append("/p/c.htm");
    // Creates out so that the chosen path lies in an existing folder.
    QDir().mkpath(m_fixture->path(QStringLiteral("out")));
    // The chosen name has no extension: the file appears as files.txt, so ".txt" is added. The
    // dialog also proposes KelFiles.txt as the name.
    m_fixture->dialogs.willChooseFile(m_fixture->path(QStringLiteral("out/files")));
    QVERIFY(runToEnd(form(), ToolbarCommand::ExportProcessed));
    QCOMPARE(m_fixture->dialogs.fileDialogs().at(0).request.fileName,
             QStringLiteral("KelFiles.txt"));
    QFile file(m_fixture->path(QStringLiteral("out/files.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every line ends with CRLF, the last one included.
    QCOMPARE(file.readAll(), QByteArray("/p/a b.txt\r\n/p/c.htm\r\n"));
}

void QueueCommandsTest::clearAsksAndPutsTheMarkerBack() {
    form().session().state().queue = {kMarker};
    // Answering Cancel; only the question's text is checked here.
    m_fixture->dialogs.willAnswer(MessageAnswer::Cancel);
    form().runCommand(ToolbarCommand::Clear);
    QCOMPARE(m_fixture->dialogs.messages().at(0).text,
             QStringLiteral("Results will be cleared. Are you sure to continue?"));

    // With the marker in the middle of the queue, results, a processed file and a filter set, OK
    // empties everything, blanks the total-files counter and disables Resume. The queue keeps the
    // marker alone, shown as one row.
    form().session().state().queue = {"/x/", kMarker, "/y.txt"};
    form().session().state().results.append("a@b.zz");
    form().session().state().processed.append("/p.txt");
    form().filterEdit(ResultFilters::RemoveNames)->setText(QStringLiteral("spam"));
    m_fixture->dialogs.willAnswer(MessageAnswer::Ok);
    form().runCommand(ToolbarCommand::Clear);
    QCOMPARE(queueOf(form()), std::vector<std::string>{kMarker});
    QVERIFY(form().session().state().results.empty());
    QVERIFY(form().session().state().processed.empty());
    QVERIFY(form().filterEdit(ResultFilters::RemoveNames)->text().isEmpty());
    QVERIFY(form().counterLabel(MainWindow::Counter::TotalFiles)->text().isEmpty());
    QVERIFY(!form().toolbarButton(ToolbarCommand::Resume)->isEnabled());
    QCOMPARE(form().queueView()->model()->rowCount(), 1);

    // Nothing to clear: no question.
    form().session().state().queue.clear();
    // With the queue, results and processed list all empty, no second question appears: the
    // message count stays at 2.
    form().runCommand(ToolbarCommand::Clear);
    QCOMPARE(m_fixture->dialogs.messages().size(), 2);
}

void QueueCommandsTest::sortOrdersTheAddressesIgnoringCase() {
    for (const char* a : {"zed@z.zz", "mid@m.zz", "Alpha@a.zz", "beta@b.zz"})
        form().session().state().results.append(a);
    // Sorting runs on a thread, so runToEnd waits for it before the list is read.
    QVERIFY(runToEnd(form(), ToolbarCommand::SortResults));
    const auto& r = form().session().state().results;
    QCOMPARE(std::vector<std::string>(r.begin(), r.end()),
             (std::vector<std::string>{"Alpha@a.zz", "beta@b.zz", "mid@m.zz", "zed@z.zz"}));
    // The view is reloaded from the sorted list, so its first row is the first address.
    QCOMPARE(form().resultsView()->model()->index(0, 0).data().toString(),
             QStringLiteral("Alpha@a.zz"));
}

// The command replaces whatever was typed with the fixed default list.
void QueueCommandsTest::restoreDefaultExtensions() {
    form().extensionsEdit()->setText(QStringLiteral("x"));
    form().runCommand(ToolbarCommand::DefaultExtensions);
    QCOMPARE(form().extensionsEdit()->text(),
             QStringLiteral("asp,csv,eml,htm,html,htt,jsp,mht,php,shtml,txt,text,xml"));
}

// The counts are those of the fresh window that init makes: one queued entry, and no found or
// processed entries. The logo row compares with MainWindow::tagline() rather than a literal.
void QueueCommandsTest::hintsOfTheSmallerControls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("queue icon") << QStringLiteral("queueIcon")
                                << QStringLiteral("The number of files in queue is 1");
    QTest::newRow("queue list") << QStringLiteral("queueView")
                                << QStringLiteral("The number of files in queue is 1");
    QTest::newRow("addresses") << QStringLiteral("resultsView")
                               << QStringLiteral("Amount of found emails is 0");
    QTest::newRow("processed") << QStringLiteral("processedView")
                               << QStringLiteral("Amount of processed files is 0");
    QTest::newRow("extensions") << QStringLiteral("extensionsEdit")
                                << QStringLiteral("Separate file extension types with a comma "
                                                  "(e.g. txt,html,htm,asp,php,mht,xml,eml)");
    QTest::newRow("extension icon") << QStringLiteral("extensionsIcon")
                                    << QStringLiteral("Separate file extension types with a comma "
                                                      "(e.g. txt,html,htm,asp,php,mht,xml,eml)");
    QTest::newRow("keep domains")
        << QStringLiteral("keepDomainsEdit")
        << QStringLiteral("Only keep emails with these domains. e.g. 's1.com,s2.com'");
    QTest::newRow("remove names icon")
        << QStringLiteral("removeNamesIcon")
        << QStringLiteral("Remove emails with these names. e.g. 'spam,subscribe'");
    QTest::newRow("general tab") << QStringLiteral("generalTab")
                                 << QStringLiteral("General search options.");
    QTest::newRow("filter tab") << QStringLiteral("filtersTab")
                                << QStringLiteral("Result filter settings.");
    QTest::newRow("product") << QStringLiteral("logo") << MainWindow::tagline();
}

void QueueCommandsTest::hintsOfTheSmallerControls() {
    QFETCH(QString, control);
    QFETCH(QString, hint);
    QWidget* widget = form().findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    // An item view receives mouse events on its viewport, so the hover is sent there instead of to
    // the view.
    if (auto* list = qobject_cast<QAbstractItemView*>(widget))
        widget = list->viewport();
    pointAt(widget);
    QCOMPARE(form().statusLine()->text(), hint);
}

// The keep-domains text is set before switching, to check that hiding the filters panel does not
// clear it.
void QueueCommandsTest::tabsSwitchThePanelsAndKeepTheValues() {
    QWidget* panel = form().findChild<QWidget*>(QStringLiteral("filtersPanel"));
    form().filterEdit(ResultFilters::KeepDomains)->setText(QStringLiteral("s1.zz"));
    QTest::mouseClick(image(QStringLiteral("filtersTab")), Qt::LeftButton);
    QVERIFY(!panel->isHidden());
    QTest::mouseClick(image(QStringLiteral("generalTab")), Qt::LeftButton);
    // Clicking the general tab a second time, while it is already current, must leave the filters
    // panel hidden.
    QTest::mouseClick(image(QStringLiteral("generalTab")), Qt::LeftButton);
    QVERIFY(panel->isHidden());
    QCOMPARE(form().filterEdit(ResultFilters::KeepDomains)->text(), QStringLiteral("s1.zz"));
}

// Pressing the queue's up button shows picture 1 and moves the selection once at once. repeat(0)
// stands in for each auto-repeat tick of that button; at row 0 a further tick keeps row 0, and
// releasing restores picture 0.
void QueueCommandsTest::scrollButtonsMoveTheSelection() {
    SearchState state;
    state.queue = {"/a", "/b", "/c"};
    state.results.append("a@a.zz");
    state.results.append("b@b.zz");
    m_fixture->openWith(state);
    UniformListView* queue = form().queueView();
    queue->setCurrentIndex(queue->model()->index(2, 0));
    ImageControl* up = image(QStringLiteral("queueUpButton"));
    QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(up->picture(), 1);
    QCOMPARE(queue->currentIndex().row(), 1);
    form().scrollButtons().repeat(0);
    QCOMPARE(queue->currentIndex().row(), 0);
    form().scrollButtons().repeat(0);
    QCOMPARE(queue->currentIndex().row(), 0);
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(up->picture(), 0);

    // Down on the results with nothing selected selects the first; at the end it stays.
    UniformListView* results = form().resultsView();
    // Button 5 steps the results down: the first tick selects row 0, and at the last of the two
    // rows the selection stays on row 1.
    QVERIFY(!results->currentIndex().isValid());
    form().scrollButtons().repeat(5);
    QCOMPARE(results->currentIndex().row(), 0);
    form().scrollButtons().repeat(5);
    form().scrollButtons().repeat(5);
    QCOMPARE(results->currentIndex().row(), 1);
    // An empty list changes nothing.
    form().scrollButtons().repeat(2);
    QVERIFY(!form().processedView()->currentIndex().isValid());
}

// An entry is chosen by its whole text: on a repeated one the first row is
// selected, in the queue and in a restored result list alike. Entries alike
// in the part a row shows are still told apart.
void QueueCommandsTest::scrollingOntoARepeatedEntrySelectsItsFirstRow() {
    // Both long entries are twice the shown length, so their rows look the same and they differ
    // only past the shown part. Queue rows: 0 "/a", 1 long+"1", 2 long+"2", 3 "/a". Down from row
    // 1 reaches row 2; down again reaches "/a", whose first row is 0.
    const std::string longEntry(2 * EntryListModel::kShownChars, 'x');
    SearchState state;
    state.queue = {"/a", longEntry + "1", longEntry + "2", "/a"};
    for (const char* address : {"a@a.zz", "b@b.zz", "a@a.zz"})
        state.results.append(address);
    m_fixture->openWith(state);
    UniformListView* queue = form().queueView();
    queue->setCurrentIndex(queue->model()->index(1, 0));
    form().scrollButtons().repeat(1);
    QCOMPARE(queue->currentIndex().row(), 2);
    form().scrollButtons().repeat(1);
    QCOMPARE(queue->currentIndex().row(), 0);

    UniformListView* results = form().resultsView();
    results->setCurrentIndex(results->model()->index(1, 0));
    form().scrollButtons().repeat(5);
    QCOMPARE(results->currentIndex().row(), 0);
}

void QueueCommandsTest::rightClickOffersTheExportAndTheCsv() {
    QMenu* menu = form().resultsMenu();
    // Action 0 exports the addresses and action 1 writes the CSV.
    QCOMPARE(menu->actions().size(), 2);
    QTest::mousePress(form().resultsView()->viewport(), Qt::RightButton);
    QTRY_VERIFY(menu->isVisible());
    // With no results, the export only shows its message.
    menu->actions().at(0)->trigger();
    QCOMPARE(m_fixture->dialogs.messages().size(), 1);
    QCOMPARE(m_fixture->dialogs.messages()[0].text, QStringLiteral("No Exportable Email Address."));
    menu->hide();

    const QString first = m_fixture->write(QStringLiteral("in/a,1.txt"), "x@y.zz and X@y.zz\r\n");
    const QString second = m_fixture->write(QStringLiteral("in/b.txt"), "q@r.zz x@y.zz\r\n");
    form().session().state().queue = {first.toStdString(), second.toStdString()};
    QVERIFY(runToEnd(form()));
    // The chosen name "found" is written as found.csv.
    m_fixture->dialogs.willChooseFile(m_fixture->path(QStringLiteral("found")));
    menu->actions().at(1)->trigger();
    // The CSV is written on a thread, so the test waits until the window is idle before reading
    // the file.
    QTRY_VERIFY(!form().isBusy());
    QCOMPARE(m_fixture->dialogs.fileDialogs().last().request.fileName,
             QStringLiteral("KelEmail.csv"));
    QFile csv(m_fixture->path(QStringLiteral("found.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), "address,count,first_file\r\nx@y.zz,3,\"" + first.toUtf8() +
                                "\"\r\nq@r.zz,1," + second.toUtf8() + "\r\n");

    // While the export is not available the menu stays shut.
    form().toolbarButton(ToolbarCommand::Export)->setEnabled(false);
    QTest::mousePress(form().resultsView()->viewport(), Qt::RightButton);
    QVERIFY(!menu->isVisible());
}

void QueueCommandsTest::underlineGlidesToItsTargetInFifteenTicks() {
    // Hovering Quit sets the target 10230. From 2685 the underline moves by 2700 on each of the
    // first two ticks, then by 210 per tick up to 10185, then by 15 per tick to 10230: fifteen
    // ticks in all.
    QCOMPARE(form().menuUnderline().left(), 2685);
    pointAt(form().toolbarButton(ToolbarCommand::Quit));
    QCOMPARE(form().menuUnderline().target(), 10230);
    const QList<int> expected = {5385, 8085, 8295, 8505,  8715,  8925,  9135, 9345,
                                 9555, 9765, 9975, 10185, 10200, 10215, 10230};
    for (int left : expected) {
        form().menuUnderline().step();
        QCOMPARE(form().menuUnderline().left(), left);
    }
    // Once it is on target, a further tick leaves it there.
    form().menuUnderline().step();
    QCOMPARE(form().menuUnderline().left(), 10230);
    // A new target halfway turns it round on the next tick.
    pointAt(form().toolbarButton(ToolbarCommand::ShowTagline));
    form().menuUnderline().step();
    // After the ShowTagline hover, the next tick moves it 2700 back toward the new target.
    QCOMPARE(form().menuUnderline().left(), 10230 - 2700);
}

QTEST_MAIN(QueueCommandsTest)
#include "QueueCommandsTest.moc"
