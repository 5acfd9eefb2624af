// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/QtDialogHost.h"
#include "dialogs/QtFileFilter.h"
#include "dialogs/ScriptedDialogHost.h"
#include "dialogs/SelectionSplit.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// These registrations let the kel enum types serve as QTest data columns and as QFETCH targets in
// the data-driven tests below.
Q_DECLARE_METATYPE(kel::FileDialogKind)
Q_DECLARE_METATYPE(kel::FileBrowserDialog::Mode)
Q_DECLARE_METATYPE(kel::MessageButtons)
Q_DECLARE_METATYPE(kel::MessageIcon)

namespace kel {
namespace {

// What the file dialog makes of a name filter: the description it shows with
// details hidden, and whether a file name passes.
QString shownDescription(const QString& qtFilter) {
    // Keeps everything before the last " (". For example, "txtfile (*.txt) (*.txt)" gives "txtfile
    // (*.txt)". With no " (" at all, lastIndexOf gives -1 and left(-1) returns the whole string.
    return qtFilter.left(qtFilter.lastIndexOf(u" ("_s));
}

// Decides whether a name passes the patterns that a Qt filter carries in its final parentheses.
// For example, "Everything (*.*)" yields "*.*". Matching is case-sensitive, so any case folding
// has to be written into the filter's own patterns.
bool passes(const QString& qtFilter, const QString& name) {
    const qsizetype open = qtFilter.lastIndexOf(u'(');
    const QString patterns = qtFilter.mid(open + 1).chopped(1);
    // Patterns are separated by blanks, and empty pieces are skipped. One matching pattern is
    // enough. fromWildcard anchors the whole name, which is why "a.txt.bak" fails against "*.txt".
    for (const QString& pattern : patterns.split(u' ', Qt::SkipEmptyParts)) {
        const auto re = QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive);
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

} // namespace

// Checks the Qt-backed host without showing any window, and checks the scripted host that records
// calls in place of dialogs.
class DialogHostTest : public QObject {
    Q_OBJECT

private slots:
    void nameFilters_data();
    void nameFilters();
    void fileDialogSetUp_data();
    void fileDialogSetUp();
    void proposedNameComesBackInInitialFolder();
    void messageBoxSetUp_data();
    void messageBoxSetUp();

    void messageBoxesHoldTheirTitle();
    void messageTitles();
    void questionsFollowTheScript_data();
    void questionsFollowTheScript();
    void dialogOfAnotherKindIsUnexpected();
    void multiSelectionReachesTheSplitter();
    void failedSplitShowsCriticalBox();
    void unusablePathsCountAsCancel_data();
    void unusablePathsCountAsCancel();
    void folderComesBackClean_data();
    void folderComesBackClean();
};

// The filter column is in the pipe-separated description|pattern form. The descriptions are the
// ones expected per Qt filter, in order. The shown and hidden names are tried only against the
// first Qt filter.
void DialogHostTest::nameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QStringList>("shownInFirst");
    QTest::addColumn<QStringList>("hiddenInFirst");

    // A description that already holds "(*.txt)" is kept whole. "LIST.TXT" and "b.Txt" must pass,
    // so the converted patterns have to cover every case even though matching is case-sensitive.
    QTest::newRow("text files") << u"txtfile (*.txt)|*.txt"_s << QStringList{u"txtfile (*.txt)"_s}
                                << QStringList{u"a.txt"_s, u"LIST.TXT"_s, u"b.Txt"_s}
                                << QStringList{u"a.txt.bak"_s, u"atxt"_s, u"a.csv"_s};
    QTest::newRow("two entries") << u"Text File|*.txt|Everything|*.*"_s
                                 << QStringList{u"Text File"_s, u"Everything"_s}
                                 << QStringList{u"x.txt"_s} << QStringList{u"x.doc"_s};
    // A semicolon list becomes several patterns. "d.html" stays hidden because each pattern must
    // match the whole name.
    QTest::newRow("extension list")
        << u"All Acceptable Files|*.asp;*.csv;*.htm"_s << QStringList{u"All Acceptable Files"_s}
        << QStringList{u"a.asp"_s, u"b.CSV"_s, u"c.htm"_s} << QStringList{u"d.html"_s, u"e.txt"_s};
    // The bare "*." pattern passes only names that end in a dot.
    QTest::newRow("empty extension list")
        << u"All Acceptable Files|*."_s << QStringList{u"All Acceptable Files"_s}
        << QStringList{u"name."_s} << QStringList{u"name.txt"_s};
    // A trailing bar adds no empty entry.
    QTest::newRow("final bar") << u"Text File|*.txt|"_s << QStringList{u"Text File"_s}
                               << QStringList{u"a.txt"_s} << QStringList{};
    // A description with no pattern after it yields no filter at all.
    QTest::newRow("description without pattern")
        << u"Text File"_s << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("nothing") << QString() << QStringList{} << QStringList{} << QStringList{};
}

// The sizes are compared first, so the indexed loop stays in range.
void DialogHostTest::nameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, descriptions);
    QFETCH(QStringList, shownInFirst);
    QFETCH(QStringList, hiddenInFirst);

    const QStringList qtFilters = toQtNameFilters(filter);
    QCOMPARE(qtFilters.size(), descriptions.size());
    for (qsizetype i = 0; i < qtFilters.size(); ++i)
        QCOMPARE(shownDescription(qtFilters.at(i)), descriptions.at(i));
    // Rows that produce no filter keep both name lists empty. That matters because first() on the
    // empty list would otherwise be reached.
    for (const QString& name : shownInFirst)
        QVERIFY2(passes(qtFilters.first(), name), qPrintable(name));
    for (const QString& name : hiddenInFirst)
        QVERIFY2(!passes(qtFilters.first(), name), qPrintable(name));
}

// The first five columns are the request and the dialog kind; the last four are what the built
// dialog must report. The rows show that fileMustExist is kept only for Open kinds and
// confirmOverwrite only for Save. filterIndex counts from 1: index 1 selects filter 0, index 2
// selects filter 1, and 0 or 7 fall back to filter 0.
void DialogHostTest::fileDialogSetUp_data() {
    using Mode = FileBrowserDialog::Mode;
    QTest::addColumn<FileDialogKind>("kind");
    QTest::addColumn<bool>("mustExist");
    QTest::addColumn<bool>("confirmOverwrite");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("checksExistence");
    QTest::addColumn<bool>("asksBeforeReplacing");
    QTest::addColumn<int>("selectedFilter");

    QTest::newRow("several files")
        << FileDialogKind::OpenMany << true << false << 1 << Mode::OpenMany << true << false << 0;
    QTest::newRow("open, file must exist")
        << FileDialogKind::Open << true << false << 1 << Mode::OpenOne << true << false << 0;
    QTest::newRow("open, any name")
        << FileDialogKind::Open << false << false << 2 << Mode::OpenOne << false << false << 1;
    QTest::newRow("save, ask before replacing")
        << FileDialogKind::Save << false << true << 0 << Mode::Save << false << true << 0;
    // Here fileMustExist is set, yet a Save dialog does not check existence. The index 7 lies past
    // both filters, so the first one is selected.
    QTest::newRow("save, replace silently")
        << FileDialogKind::Save << true << false << 7 << Mode::Save << false << false << 0;
}

// The dialog is only built and inspected through its accessors, never run.
void DialogHostTest::fileDialogSetUp() {
    QFETCH(FileDialogKind, kind);
    QFETCH(bool, mustExist);
    QFETCH(bool, confirmOverwrite);
    QFETCH(int, filterIndex);
    QFETCH(FileBrowserDialog::Mode, mode);
    QFETCH(bool, checksExistence);
    QFETCH(bool, asksBeforeReplacing);
    QFETCH(int, selectedFilter);

    FileDialogRequest request;
    request.title = u"Kelsift"_s;
    request.filter = u"Text File|*.txt|Everything|*.*"_s;
    request.filterIndex = filterIndex;
    request.fileMustExist = mustExist;
    request.confirmOverwrite = confirmOverwrite;

    QtDialogHost host(u"Kelsift"_s);
    const auto dialog = host.makeFileDialog(kind, request);
    QCOMPARE(dialog->windowTitle(), request.title);
    QCOMPARE(dialog->mode(), mode);
    QCOMPARE(dialog->fileMustExist(), checksExistence);
    QCOMPARE(dialog->asksBeforeReplacing(), asksBeforeReplacing);
    QCOMPARE(dialog->nameFilters(), toQtNameFilters(request.filter));
    // selectedFilter indexes the dialog's own list, which has just been checked to equal
    // toQtNameFilters(request.filter).
    QCOMPARE(dialog->selectedNameFilter(), dialog->nameFilters().at(selectedFilter));
}

// Accepting a Save dialog with nothing typed must return the proposed name joined to the initial
// folder, which the dialog reports in absolute form.
void DialogHostTest::proposedNameComesBackInInitialFolder() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    FileDialogRequest request;
    request.initialFolder = folder.path();
    request.fileName = u"KelEmail.txt"_s;
    request.confirmOverwrite = true;

    QtDialogHost host(u"Kelvane"_s);
    const auto dialog = host.makeFileDialog(FileDialogKind::Save, request);
    QCOMPARE(dialog->folder(), QDir(folder.path()).absolutePath());
    dialog->accept();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->chosenPaths(), QStringList{folder.filePath(u"KelEmail.txt"_s)});
}

// The Qt button and icon values are carried and compared as ints. escapeAnswer names the standard
// button that Escape must trigger: Ok when it is the only button, Cancel for OkCancel.
void DialogHostTest::messageBoxSetUp_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<int>("qtButtons");
    QTest::addColumn<int>("escapeAnswer");
    QTest::addColumn<int>("qtIcon");

    const int ok = QMessageBox::Ok;
    const int okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    QTest::newRow("message") << u"No Exportable Files."_s << MessageButtons::Ok << MessageIcon::None
                             << u"No Exportable Files."_s << ok << ok << int(QMessageBox::NoIcon);
    QTest::newRow("question") << u"Are you sure to quit?"_s << MessageButtons::OkCancel
                              << MessageIcon::None << u"Are you sure to quit?"_s << okCancel
                              << int(QMessageBox::Cancel) << int(QMessageBox::NoIcon);
    QTest::newRow("critical") << u"failed"_s << MessageButtons::Ok << MessageIcon::Critical
                              << u"failed"_s << ok << ok << int(QMessageBox::Critical);
    // Each "\n\r" pair must collapse to one "\n", so the two pairs here give the empty line
    // between the two counts.
    QTest::newRow("LF CR pairs become line breaks")
        << u"File route imported: 2\n\r\n\rDuplicate file route: 1\n\r"_s << MessageButtons::Ok
        << MessageIcon::None << u"File route imported: 2\n\nDuplicate file route: 1\n"_s << ok << ok
        << int(QMessageBox::NoIcon);
    // The text has to appear verbatim, which depends on the box being set to Qt::PlainText.
    QTest::newRow("markup stays text")
        << u"<< INTERNET TEMP FILES >> <b>x</b>"_s << MessageButtons::Ok << MessageIcon::None
        << u"<< INTERNET TEMP FILES >> <b>x</b>"_s << ok << ok << int(QMessageBox::NoIcon);
}

// configureMessageBox is static and fills an existing box, so the checks run without exec(). The
// request is given as {text, title, buttons, icon}.
void DialogHostTest::messageBoxSetUp() {
    QFETCH(QString, text);
    QFETCH(MessageButtons, buttons);
    QFETCH(MessageIcon, icon);
    QFETCH(QString, shownText);
    QFETCH(int, qtButtons);
    QFETCH(int, escapeAnswer);
    QFETCH(int, qtIcon);

    QMessageBox box;
    QtDialogHost::configureMessageBox(box, {text, u"Kelvane"_s, buttons, icon});
    QCOMPARE(box.windowTitle(), u"Kelvane"_s);
    QCOMPARE(box.text(), shownText);
    QCOMPARE(box.textFormat(), Qt::PlainText);
    QCOMPARE(int(box.standardButtons()), qtButtons);
    QCOMPARE(box.escapeButton(), box.button(QMessageBox::StandardButton(escapeAnswer)));
    // OK is the default button in every row, including the OkCancel question.
    QCOMPARE(box.defaultButton(), box.button(QMessageBox::Ok));
    QCOMPARE(int(box.icon()), qtIcon);
}

// After adjustSize the box must be at least as wide as its title plus kButtons. Both a short and a
// longer text are tried, so the width has to follow from the title and not from the text.
void DialogHostTest::messageBoxesHoldTheirTitle() {
    // Beside the title the title bar's icon and three buttons need room too.
    constexpr int kButtons = 100;
    for (const QString& text : {u"OK"_s, u"Please Enter File!"_s}) {
        for (const QString& title : {u"Kelsieve"_s, u"Kelvane"_s, u"A much longer title here"_s}) {
            QMessageBox box;
            QtDialogHost::configureMessageBox(box, {text, title, MessageButtons::Ok, {}});
            box.adjustSize();
            QVERIFY2(box.width() >= box.fontMetrics().horizontalAdvance(title) + kButtons,
                     qPrintable(title + u" in "_s + QString::number(box.width())));
        }
    }
}

// inform must use the host's own title, with no icon and only an OK button. message with an
// explicit title overrides the host's title.
void DialogHostTest::messageTitles() {
    ScriptedDialogHost host(u"Kelsieve"_s);
    host.inform(u"Please Enter File!"_s);
    host.message(u"x"_s, MessageButtons::Ok, MessageIcon::Critical, u"Other"_s);

    QCOMPARE(host.messages().size(), 2);
    QCOMPARE(host.messages().at(0).title, u"Kelsieve"_s);
    QCOMPARE(host.messages().at(0).icon, MessageIcon::None);
    QCOMPARE(host.messages().at(0).buttons, MessageButtons::Ok);
    QCOMPARE(host.messages().at(1).title, u"Other"_s);
    QVERIFY(host.unexpected().isEmpty());
}

// Each entry in results is one ask() call. unexpected counts the questions asked with no scripted
// answer left.
void DialogHostTest::questionsFollowTheScript_data() {
    QTest::addColumn<QList<int>>("script"); // answers, -1 for none
    QTest::addColumn<QList<bool>>("results");
    QTest::addColumn<int>("unexpected");

    const int ok = int(MessageAnswer::Ok);
    const int cancel = int(MessageAnswer::Cancel);
    QTest::newRow("OK") << QList<int>{ok} << QList<bool>{true} << 0;
    QTest::newRow("Cancel") << QList<int>{cancel} << QList<bool>{false} << 0;
    QTest::newRow("in order") << QList<int>{cancel, ok} << QList<bool>{false, true} << 0;
    // With an empty script, the question counts as cancelled and is logged once as unexpected.
    QTest::newRow("unscripted question is cancelled") << QList<int>{} << QList<bool>{false} << 1;
    QTest::newRow("second question unscripted") << QList<int>{ok} << QList<bool>{true, false} << 1;
}

// Each loop pass makes one inform and one ask, hence 2 * results.size() messages. pendingSteps()
// == 0 proves that every scripted answer was used.
void DialogHostTest::questionsFollowTheScript() {
    QFETCH(QList<int>, script);
    QFETCH(QList<bool>, results);
    QFETCH(int, unexpected);

    ScriptedDialogHost host(u"Kelvane"_s);
    for (int answer : script)
        host.willAnswer(MessageAnswer(answer));
    for (bool expected : results) {
        // Message boxes with OK only between questions take nothing from the script.
        host.inform(u"note"_s);
        QCOMPARE(host.ask(u"Results will be cleared. Are you sure to continue?"_s), expected);
    }
    QCOMPARE(host.unexpected().size(), unexpected);
    QCOMPARE(host.pendingSteps(), 0);
    QCOMPARE(host.messages().size(), 2 * results.size());
}

// Scripted steps have a kind. A folder step cannot answer openFile, which fails and is logged as
// "open dialog" while the step stays queued for the chooseFolder call that follows.
void DialogHostTest::dialogOfAnotherKindIsUnexpected() {
    ScriptedDialogHost host(u"Kelvane"_s);
    host.willChooseFolder(u"/data"_s);

    QVERIFY(!host.openFile({}));
    QCOMPARE(host.unexpected(), QStringList{u"open dialog"_s});
    QCOMPARE(host.pendingSteps(), 1);
    QCOMPARE(host.chooseFolder({}), u"/data"_s);
    QCOMPARE(host.pendingSteps(), 0);
}

// openFiles hands back a file name and a current folder, which splitFileSelection turns back into
// a count, a folder with a trailing slash and the full paths. These paths come back in the order
// chosen, not sorted, and the blank in "b list.txt" survives.
void DialogHostTest::multiSelectionReachesTheSplitter() {
    ScriptedDialogHost host(u"Kelsieve"_s);
    const QStringList chosen{u"/home/ann/b list.txt"_s, u"/home/ann/a.txt"_s, u"/home/ann/c.TXT"_s};
    host.willChooseFiles(chosen);

    FileDialogRequest request;
    request.title = u"Kelsift"_s;
    request.filter = u"Text File|*.txt"_s;
    request.fileMustExist = true;
    const auto selection = host.openFiles(request);
    QVERIFY(selection);
    const FileSelection split =
        splitFileSelection(selection->fileName, selection->currentFolder, host);

    QCOMPARE(split.FileCount, 3);
    QCOMPARE(split.FolderPath, u"/home/ann/"_s);
    QCOMPARE(split.fullPaths(), chosen);
    QCOMPARE(host.fileDialogs().size(), 1);
    QCOMPARE(host.fileDialogs().first().kind, FileDialogKind::OpenMany);
    QCOMPARE(host.fileDialogs().first().request.title, u"Kelsift"_s);
    QVERIFY(host.messages().isEmpty());
}

// A file name outside the given current folder makes the split fail with zero files. The split
// then reports one critical OK box with fixed text and title through the host passed in.
void DialogHostTest::failedSplitShowsCriticalBox() {
    ScriptedDialogHost host(u"Kelvane"_s);
    const FileSelection split = splitFileSelection(u"/srv/a.txt"_s, u"/home"_s, host);

    QCOMPARE(split.FileCount, 0);
    QCOMPARE(host.messages().size(), 1);
    const MessageRequest& box = host.messages().first();
    QCOMPARE(box.text, selectFileInfoErrorText());
    QCOMPARE(box.title, selectFileInfoErrorTitle());
    QCOMPARE(box.icon, MessageIcon::Critical);
    QCOMPARE(box.buttons, MessageButtons::Ok);
}

// Each row is a dialog answer that the host must treat as a cancel: a relative path, no path, two
// paths for a single-file Save, or one relative path among several.
void DialogHostTest::unusablePathsCountAsCancel_data() {
    QTest::addColumn<FileDialogKind>("kind");
    QTest::addColumn<QStringList>("paths");

    QTest::newRow("relative path") << FileDialogKind::Open << QStringList{u"list.txt"_s};
    QTest::newRow("no path") << FileDialogKind::Save << QStringList{};
    QTest::newRow("two paths for one file")
        << FileDialogKind::Save << QStringList{u"/a.txt"_s, u"/b.txt"_s};
    QTest::newRow("one relative among several")
        << FileDialogKind::OpenMany << QStringList{u"/a.txt"_s, u"b.txt"_s};
}

// A step was scripted for each call, so these answers must come back as cancels without being
// logged as unexpected.
void DialogHostTest::unusablePathsCountAsCancel() {
    QFETCH(FileDialogKind, kind);
    QFETCH(QStringList, paths);

    ScriptedDialogHost host(u"Kelvane"_s);
    host.willChooseFiles(paths);
    switch (kind) {
    case FileDialogKind::Open:
        QVERIFY(!host.openFile({}));
        break;
    case FileDialogKind::OpenMany:
        QVERIFY(!host.openFiles({}));
        break;
    case FileDialogKind::Save:
        QVERIFY(!host.saveFile({}));
        break;
    }
    QVERIFY(host.unexpected().isEmpty());
}

// The chosen folder must come back normalised: a trailing slash is dropped except at the root, and
// "." and ".." are resolved.
void DialogHostTest::folderComesBackClean_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("folder");

    QTest::newRow("plain") << u"/data/lists"_s << u"/data/lists"_s;
    QTest::newRow("final slash") << u"/data/lists/"_s << u"/data/lists"_s;
    QTest::newRow("root") << u"/"_s << u"/"_s;
    QTest::newRow("dots") << u"/data/./old/../lists"_s << u"/data/lists"_s;
}

// The second call uses the queued cancel step and yields nullopt. Both calls are still recorded
// with the request's title.
void DialogHostTest::folderComesBackClean() {
    QFETCH(QString, chosen);
    QFETCH(QString, folder);

    ScriptedDialogHost host(u"Kelvane"_s);
    host.willChooseFolder(chosen);
    host.willCancelFolderDialog();
    // The request has a null owner, a title and an empty third field.
    const FolderDialogRequest request{nullptr, u"Add all files under the directory"_s, {}};
    QCOMPARE(host.chooseFolder(request), folder);
    QCOMPARE(host.chooseFolder(request), std::nullopt);
    QCOMPARE(host.folderDialogs().size(), 2);
    QCOMPARE(host.folderDialogs().first().title, request.title);
}

} // namespace kel

// QTEST_MAIN creates the application object and runs the private slots in order. The moc include
// is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(kel::DialogHostTest)
#include "DialogHostTest.moc"
