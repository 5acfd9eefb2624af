// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FileBrowserDialog.h"

#include "dialogs/FolderModel.h"
#include "dialogs/PathText.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Registers Mode so it can be a data column.
Q_DECLARE_METATYPE(kel::FileBrowserDialog::Mode)

namespace kel {

namespace {

using Mode = FileBrowserDialog::Mode;

// Latin-1 "ü": a byte that is no UTF-8.
const std::string kFileNoUtf8 = "caf\xfc.txt";
// A folder name with the same undecodable byte.
const std::string kFolderNoUtf8 = "d\xfcr";
// U+FFFD, the Unicode replacement character, stands in the expected rows wherever a name's byte
// cannot be decoded.
const QString kMark(QChar(0xFFFD));

// Reads the display text of each model row in row order.
QStringList shownRows(const FolderModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(model.index(row).data().toString());
    return rows;
}

} // namespace

class FileBrowserDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void listsFoldersFirstThenTheFilesThatMatch_data();
    void listsFoldersFirstThenTheFilesThatMatch();
    void selectedNamesComeBackAsTheirBytes();
    void typedNamesAreCheckedOrOpened_data();
    void typedNamesAreCheckedOrOpened();
    void aTypedPatternListsWhatItMatches();
    void aFolderThatIsNoUtf8IsEnteredAndChosen();
    void savingOverAFileAsksFirst_data();
    void savingOverAFileAsksFirst();

private:
    // Joins names as raw bytes, so names that are no UTF-8 reach the file system unchanged.
    std::string path(const std::string& name) const { return m_root + '/' + name; }
    void select(FileBrowserDialog& dialog, const QStringList& shown) const;

    // init rebuilds this folder before each test. Replacing the unique_ptr destroys the previous
    // QTemporaryDir, which removes that folder.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::string m_root;
};

// Files of both cases, one that no pattern takes, one that is hidden, a FIFO
// and three folders, two names being no UTF-8.
void FileBrowserDialogTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // The root is kept as bytes so that path() concatenation never goes through QString.
    m_root = pathBytes(m_folder->path());
    for (const std::string name :
         {"a.txt", "LIST.TXT", "b.csv", ".hidden.txt", kFileNoUtf8.c_str()})
        std::ofstream(path(name)) << "x";
    for (const std::string name : {"alpha", "Zeta", kFolderNoUtf8.c_str()})
        QVERIFY(::mkdir(path(name).c_str(), 0700) == 0);
    // The FIFO "pipe.txt" fits every *.txt pattern, yet no expected row lists it. Neither does
    // ".hidden.txt".
    QVERIFY(::mkfifo(path("pipe.txt").c_str(), 0600) == 0);
}

void FileBrowserDialogTest::listsFoldersFirstThenTheFilesThatMatch_data() {
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<bool>("foldersOnly");
    QTest::addColumn<QStringList>("rows");

    // Folders come first, ordered without regard to case: "alpha", then "d?r", then "Zeta". The
    // files follow in the same kind of order.
    const QStringList folders{u"alpha"_s, u"d"_s + kMark + u"r"_s, u"Zeta"_s};
    QTest::newRow("text files, any case")
        << QStringList{u"*.[tT][xX][tT]"_s} << false
        << folders + QStringList{u"a.txt"_s, u"caf"_s + kMark + u".txt"_s, u"LIST.TXT"_s};
    // A file is shown if any pattern matches. "a*" adds "a.txt", while folders are listed
    // regardless of the patterns.
    QTest::newRow("two patterns") << QStringList{u"*.csv"_s, u"a*"_s} << false
                                  << folders + QStringList{u"a.txt"_s, u"b.csv"_s};
    // An empty pattern list shows every regular file but still leaves out the hidden file and the
    // FIFO.
    QTest::newRow("every file") << QStringList{} << false
                                << folders + QStringList{u"a.txt"_s, u"b.csv"_s,
                                                         u"caf"_s + kMark + u".txt"_s,
                                                         u"LIST.TXT"_s};
    QTest::newRow("folders only") << QStringList{u"*"_s} << true << folders;
}

void FileBrowserDialogTest::listsFoldersFirstThenTheFilesThatMatch() {
    QFETCH(QStringList, patterns);
    QFETCH(bool, foldersOnly);
    QFETCH(QStringList, rows);
    FolderModel model;
    model.setPatterns(patterns);
    model.setFoldersOnly(foldersOnly);
    // setFolder reports success, and it must succeed before the rows are read.
    QVERIFY(model.setFolder(m_root));
    QCOMPARE(shownRows(model), rows);
}

// Adds to the selection each row whose shown text is listed, leaving the other rows as they are.
void FileBrowserDialogTest::select(FileBrowserDialog& dialog, const QStringList& shown) const {
    const FolderModel& model = *dialog.folderModel();
    QItemSelectionModel* selection = dialog.listView()->selectionModel();
    for (int row = 0; row < model.rowCount(); ++row)
        if (shown.contains(model.index(row).data().toString()))
            selection->select(model.index(row), QItemSelectionModel::Select);
}

// Selecting rows writes the quoted shown names into the name box. Accepting must return the files'
// original bytes, not the replacement mark, and in row order.
void FileBrowserDialogTest::selectedNamesComeBackAsTheirBytes() {
    FileBrowserDialog dialog(Mode::OpenMany);
    dialog.setFileMustExist(true);
    dialog.setFolder(pathText(m_root));
    select(dialog, {u"a.txt"_s, u"caf"_s + kMark + u".txt"_s});
    QCOMPARE(dialog.nameBox()->text(), u"\"a.txt\" \"caf"_s + kMark + u".txt\""_s);

    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenPaths().size(), 2);
    QCOMPARE(pathBytes(dialog.chosenPaths().at(0)), path("a.txt"));
    QCOMPARE(pathBytes(dialog.chosenPaths().at(1)), path(kFileNoUtf8));
}

// chosen lists the expected paths separated by "|"; an empty value means the dialog must stay
// unaccepted.
void FileBrowserDialogTest::typedNamesAreCheckedOrOpened_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");    // relative to the folder; empty: none
    QTest::addColumn<QString>("folderNow"); // relative to the folder

    QTest::newRow("a file") << Mode::OpenOne << u"LIST.TXT"_s << u"LIST.TXT"_s << QString();
    QTest::newRow("a file by its full path")
        << Mode::OpenOne << u"<root>/b.csv"_s << u"b.csv"_s << QString();
    // Typing a folder's name enters that folder in place of accepting.
    QTest::newRow("a folder is entered") << Mode::OpenOne << u"alpha"_s << QString() << u"alpha"_s;
    QTest::newRow("a missing file") << Mode::OpenOne << u"nothing.txt"_s << QString() << QString();
    QTest::newRow("several quoted names")
        << Mode::OpenMany << u"\"a.txt\" \"b.csv\""_s << u"a.txt|b.csv"_s << QString();
    // One missing name among several rejects the whole entry.
    QTest::newRow("one missing among several")
        << Mode::OpenMany << u"\"a.txt\" \"nothing\""_s << QString() << QString();
    QTest::newRow("a new name to save") << Mode::Save << u"new.txt"_s << u"new.txt"_s << QString();
    // In Save mode, typing a folder's name also enters it in place of saving there.
    QTest::newRow("a folder, to save in") << Mode::Save << u"Zeta"_s << QString() << u"Zeta"_s;
}

void FileBrowserDialogTest::typedNamesAreCheckedOrOpened() {
    QFETCH(Mode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(QString, folderNow);
    const QString root = pathText(m_root);
    FileBrowserDialog dialog(mode);
    // Existence checks are on only for the Open modes.
    dialog.setFileMustExist(mode != Mode::Save);
    dialog.setFolder(root);
    // "<root>" is replaced by the real folder text to test a full typed path.
    dialog.nameBox()->setText(QString(typed).replace(u"<root>"_s, root));
    dialog.accept();

    QStringList expected;
    for (const QString& name : chosen.split(u'|', Qt::SkipEmptyParts))
        expected.append(root + u'/' + name);
    // The dialog must be Accepted exactly when some path is expected.
    QCOMPARE(dialog.result(), int(expected.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
    QCOMPARE(dialog.chosenPaths(), expected);
    QCOMPARE(dialog.folder(), folderNow.isEmpty() ? root : root + u'/' + folderNow);
}

// A typed pattern does not close the dialog but replaces the filter. With case-sensitive "L*",
// only "LIST.TXT" joins "b.csv", behind the folders.
void FileBrowserDialogTest::aTypedPatternListsWhatItMatches() {
    FileBrowserDialog dialog(Mode::OpenOne);
    dialog.setNameFilters({u"Text File (*.[tT][xX][tT])"_s}, 0);
    dialog.setFolder(pathText(m_root));
    dialog.nameBox()->setText(u"*.csv L*"_s);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(shownRows(*dialog.folderModel()), (QStringList{u"alpha"_s, u"d"_s + kMark + u"r"_s,
                                                            u"Zeta"_s, u"b.csv"_s, u"LIST.TXT"_s}));
}

// Activating a folder's row enters it, even though its shown name contains the replacement mark.
// The folder must still resolve to the original bytes.
void FileBrowserDialogTest::aFolderThatIsNoUtf8IsEnteredAndChosen() {
    FileBrowserDialog dialog(Mode::Folder);
    dialog.setFolder(pathText(m_root));
    const FolderModel& model = *dialog.folderModel();
    const QStringList rows = shownRows(model);
    const int row = int(rows.indexOf(u"d"_s + kMark + u"r"_s));
    QVERIFY(row >= 0);
    emit dialog.listView()->activated(model.index(row));
    QCOMPARE(pathBytes(dialog.folder()), path(kFolderNoUtf8));

    dialog.accept(); // nothing typed or selected: the folder shown
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenPaths().size(), 1);
    QCOMPARE(pathBytes(dialog.chosenPaths().front()), path(kFolderNoUtf8));
}

void FileBrowserDialogTest::savingOverAFileAsksFirst_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("replace") << true;
    QTest::newRow("keep") << false;
}

// The replace callback receives the shown form of the existing file's path. Returning false keeps
// the dialog unaccepted.
void FileBrowserDialogTest::savingOverAFileAsksFirst() {
    QFETCH(bool, replace);
    FileBrowserDialog dialog(Mode::Save);
    QStringList asked;
    dialog.setReplaceQuestion([&](const QString& shown) {
        asked.append(shown);
        return replace;
    });
    dialog.setFolder(pathText(m_root));
    select(dialog, {u"caf"_s + kMark + u".txt"_s});
    dialog.accept();
    QCOMPARE(asked, QStringList{shownPath(path(kFileNoUtf8))});
    QCOMPARE(dialog.result(), int(replace ? QDialog::Accepted : QDialog::Rejected));
    // value(0) yields an empty string if no path came back, so no out-of-range access is possible.
    if (replace)
        QCOMPARE(pathBytes(dialog.chosenPaths().value(0)), path(kFileNoUtf8));
}

} // namespace kel

QTEST_MAIN(kel::FileBrowserDialogTest)
#include "FileBrowserDialogTest.moc"
