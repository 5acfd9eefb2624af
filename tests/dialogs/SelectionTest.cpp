// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SelectionSplit.h"
#include "dialogs/SelectionString.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace kel {
namespace {

// One report received by the sink, holding the text and title exactly as passed.
struct Failure {
    QString text;
    QString title;
};

// Keeps every reported failure in order, so a test can require that there were none, or exactly
// one with given words.
class RecordingSink final : public SelectionFailureSink {
public:
    void selectionFailed(const QString& text, const QString& title) override {
        failures.append({text, title});
    }
    QList<Failure> failures;
};

// A string of length one holding U+0000, the separator between the folder and the names of a
// multi-file selection.
QString nul() {
    return QString(QChar(u'\0'));
}

// folder, NUL, name, NUL, name...
QString multi(const QString& folder, const QStringList& names) {
    // For example, ("/d", {"a", "b"}) gives "/d\0a\0b". No NUL is added at the end, so a trailing
    // NUL appears only when the last name is empty.
    return folder + nul() + names.join(nul());
}

} // namespace

class SelectionTest : public QObject {
    Q_OBJECT

private slots:
    void splitsSelection_data();
    void splitsSelection();
    void rejectsStringOutsideFolder_data();
    void rejectsStringOutsideFolder();
    void selectionStringShape_data();
    void selectionStringShape();
    void roundTrip_data();
    void roundTrip();
};

// In each row, fileName is the string as a file dialog returns it and folder is the dialog's
// current folder. folderPath is the FolderPath expected back, ending in exactly one slash, and
// names are the file names expected in order.
void SelectionTest::splitsSelection_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("folderPath");
    QTest::addColumn<QStringList>("names");

    const QString home = u"/home/ann"_s;
    QTest::newRow("one file") << home + u"/list.txt"_s << home << u"/home/ann/"_s
                              << QStringList{u"list.txt"_s};
    // At the root the folder is "/", and FolderPath stays "/" rather than becoming "//".
    QTest::newRow("one file at the root")
        << u"/list.txt"_s << u"/"_s << u"/"_s << QStringList{u"list.txt"_s};
    // A folder that already ends in a slash still yields a FolderPath with a single final slash.
    QTest::newRow("folder given with final slash") << u"/home/ann/list.txt"_s << u"/home/ann/"_s
                                                   << u"/home/ann/"_s << QStringList{u"list.txt"_s};
    // The names are expected in the order the string gives them, not sorted.
    QTest::newRow("three files in the dialog's order")
        << multi(home, {u"c.txt"_s, u"a.txt"_s, u"b.txt"_s}) << home << u"/home/ann/"_s
        << QStringList{u"c.txt"_s, u"a.txt"_s, u"b.txt"_s};
    QTest::newRow("three files at the root")
        << multi(u"/"_s, {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}) << u"/"_s << u"/"_s
        << QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s};
    // Blanks are kept as they are, including the leading blank of " first.txt" in the next row.
    QTest::newRow("one name with blanks")
        << u"/data/my lists/old list .txt"_s << u"/data/my lists"_s << u"/data/my lists/"_s
        << QStringList{u"old list .txt"_s};
    QTest::newRow("names with blanks")
        << multi(u"/data/my lists"_s, {u" first.txt"_s, u"second list.txt"_s})
        << u"/data/my lists"_s << u"/data/my lists/"_s
        << QStringList{u" first.txt"_s, u"second list.txt"_s};
    // Empty names are counted like any other name, so this row expects a FileCount of 3.
    QTest::newRow("two NULs in a row give an empty name")
        << multi(u"/d"_s, {u"a.txt"_s, u""_s, u"b.txt"_s}) << u"/d"_s << u"/d/"_s
        << QStringList{u"a.txt"_s, u""_s, u"b.txt"_s};
    QTest::newRow("final NUL gives an empty last name")
        << multi(u"/d"_s, {u"a.txt"_s, u""_s}) << u"/d"_s << u"/d/"_s
        << QStringList{u"a.txt"_s, u""_s};
    QTest::newRow("non-ASCII names")
        << multi(u"/d/Größe"_s, {u"邮件.txt"_s, u"ü.txt"_s}) << u"/d/Größe"_s << u"/d/Größe/"_s
        << QStringList{u"邮件.txt"_s, u"ü.txt"_s};

    // Far beyond the 32,767 characters a 16-bit counter could walk.
    QStringList many;
    // Each name is padded to five digits by arg, for example 7 becomes "address list 00007.txt",
    // which is 22 characters. With 3000 names plus their NULs and "/lists", the string is about
    // 69,000 characters long.
    for (int i = 0; i < 3000; ++i)
        many.append(u"address list %1.txt"_s.arg(i, 5, 10, QChar(u'0')));
    QTest::newRow("selection longer than 32767 characters")
        << multi(u"/lists"_s, many) << u"/lists"_s << u"/lists/"_s << many;
}

// Besides the split itself, the test checks that the input string is left unchanged.
void SelectionTest::splitsSelection() {
    QFETCH(QString, fileName);
    QFETCH(QString, folder);
    QFETCH(QString, folderPath);
    QFETCH(QStringList, names);

    RecordingSink sink;
    const QString before = fileName;
    const FileSelection selection = splitFileSelection(fileName, folder, sink);

    QVERIFY(sink.failures.isEmpty());
    QCOMPARE(fileName, before);
    // FileNames starts with an empty entry and the names follow from index 1, so its size is
    // always FileCount + 1.
    QCOMPARE(selection.FileCount, qint32(names.size()));
    QCOMPARE(selection.FolderPath, folderPath);
    QCOMPARE(selection.FileNames.size(), names.size() + 1);
    QCOMPARE(selection.FileNames.first(), QString());
    QCOMPARE(selection.FileNames.mid(1), names);

    QStringList expectedPaths;
    for (const QString& name : names)
        expectedPaths.append(folderPath + name);
    // fullPaths joins FolderPath to each name. For example, "/d/" with "a.txt" gives "/d/a.txt",
    // and an empty name gives "/d/" alone.
    QCOMPARE(selection.fullPaths(), expectedPaths);
}

// Each row must be refused: the string does not begin with the folder followed by at least one
// name, or the folder is missing or not absolute.
void SelectionTest::rejectsStringOutsideFolder_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("folder");

    QTest::newRow("empty string") << QString() << u"/home/ann"_s;
    QTest::newRow("shorter than the folder") << u"/home"_s << u"/home/ann"_s;
    QTest::newRow("another folder") << u"/srv/list.txt"_s << u"/home/ann"_s;
    // "/home/annex" begins with the text "/home/ann", so a plain prefix match would accept it. The
    // folder must end at a path separator.
    QTest::newRow("folder matches part of a name") << u"/home/annex/list.txt"_s << u"/home/ann"_s;
    QTest::newRow("only the folder") << u"/home/ann"_s << u"/home/ann"_s;
    QTest::newRow("only the folder with slash") << u"/home/ann/"_s << u"/home/ann"_s;
    // Here the part before the first NUL is "/home/ann/sub", which is not the given folder.
    QTest::newRow("selection from a subfolder")
        << multi(u"/home/ann/sub"_s, {u"a.txt"_s, u"b.txt"_s}) << u"/home/ann"_s;
    QTest::newRow("no folder") << u"/list.txt"_s << QString();
    QTest::newRow("relative folder") << u"home/list.txt"_s << u"home"_s;
}

// A refused string leaves every field empty and sends exactly one report to the sink, with the
// fixed text and title checked below.
void SelectionTest::rejectsStringOutsideFolder() {
    QFETCH(QString, fileName);
    QFETCH(QString, folder);

    RecordingSink sink;
    const FileSelection selection = splitFileSelection(fileName, folder, sink);

    QCOMPARE(selection.FileCount, 0);
    QCOMPARE(selection.FolderPath, QString());
    QVERIFY(selection.FileNames.isEmpty());
    QVERIFY(selection.fullPaths().isEmpty());
    QCOMPARE(sink.failures.size(), 1);
    QCOMPARE(sink.failures.first().text, u"GetDlgSelectFileInfo函数执行错误！"_s);
    QCOMPARE(sink.failures.first().title, u"自定义函数错误"_s);
}

// These rows build the string in the reverse direction: one path stays whole with its folder as
// the current folder, while several paths become their folder, a NUL, and the names joined by
// NULs.
void SelectionTest::selectionStringShape_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("currentFolder");

    // An empty list gives null strings for both the file name and the folder.
    QTest::newRow("nothing") << QStringList() << QString() << QString();
    QTest::newRow("one file: its full path")
        << QStringList{u"/home/ann/list.txt"_s} << u"/home/ann/list.txt"_s << u"/home/ann"_s;
    QTest::newRow("one file at the root")
        << QStringList{u"/list.txt"_s} << u"/list.txt"_s << u"/"_s;
    QTest::newRow("several: folder then names")
        << QStringList{u"/home/ann/b.txt"_s, u"/home/ann/a.txt"_s}
        << multi(u"/home/ann"_s, {u"b.txt"_s, u"a.txt"_s}) << u"/home/ann"_s;
    // At the root the folder part is the single "/", so the string reads "/", NUL, "a.txt", NUL,
    // "b.txt".
    QTest::newRow("several at the root") << QStringList{u"/a.txt"_s, u"/b.txt"_s}
                                         << multi(u"/"_s, {u"a.txt"_s, u"b.txt"_s}) << u"/"_s;
}

void SelectionTest::selectionStringShape() {
    QFETCH(QStringList, paths);
    QFETCH(QString, fileName);
    QFETCH(QString, currentFolder);

    const SelectionString shaped = toSelectionString(paths);
    QCOMPARE(shaped.fileName, fileName);
    QCOMPARE(shaped.currentFolder, currentFolder);
}

// In each row, shaping the paths and splitting the result must give back the expected full paths
// in the same order.
void SelectionTest::roundTrip_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("expected");

    const QStringList sameFolder{u"/home/ann/z.txt"_s, u"/home/ann/a b.txt"_s,
                                 u"/home/ann/m.txt"_s};
    QTest::newRow("one file") << QStringList{u"/home/ann/list.txt"_s}
                              << QStringList{u"/home/ann/list.txt"_s};
    QTest::newRow("three files, order kept") << sameFolder << sameFolder;
    // The paths lie in different folders, yet both must come back whole and in their given order.
    QTest::newRow("files from a folder and its subfolder")
        << QStringList{u"/data/a.txt"_s, u"/data/old/b.txt"_s}
        << QStringList{u"/data/a.txt"_s, u"/data/old/b.txt"_s};
    QTest::newRow("files sharing only the root") << QStringList{u"/srv/a.txt"_s, u"/home/b.txt"_s}
                                                 << QStringList{u"/srv/a.txt"_s, u"/home/b.txt"_s};
    // The folders "/data/ab" and "/data/ac" share the text "/data/a", so any common folder must be
    // cut at a separator, not in the middle of a name.
    QTest::newRow("folders sharing a name prefix")
        << QStringList{u"/data/ab/x.txt"_s, u"/data/ac/y.txt"_s}
        << QStringList{u"/data/ab/x.txt"_s, u"/data/ac/y.txt"_s};
    // The paths come back cleaned: doubled slashes, "." and ".." are gone. For example,
    // "/data//old/../a.txt" gives "/data/a.txt".
    QTest::newRow("unclean paths") << QStringList{u"/data//old/../a.txt"_s, u"/data/./b.txt"_s}
                                   << QStringList{u"/data/a.txt"_s, u"/data/b.txt"_s};
}

void SelectionTest::roundTrip() {
    QFETCH(QStringList, paths);
    QFETCH(QStringList, expected);

    RecordingSink sink;
    const SelectionString shaped = toSelectionString(paths);
    // What toSelectionString produces must always pass the folder check of the split, so no
    // failure may be reported here.
    const FileSelection selection = splitFileSelection(shaped.fileName, shaped.currentFolder, sink);
    QVERIFY(sink.failures.isEmpty());
    QCOMPARE(selection.fullPaths(), expected);
}

} // namespace kel

// Only a QCoreApplication is created, since the selection functions need no widgets.
QTEST_GUILESS_MAIN(kel::SelectionTest)
#include "SelectionTest.moc"
