// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FileDialog.h"

#include "dialogs/ScriptedDialogHost.h"

#include <QTest>
#include <QWidget>
#include <memory>

using namespace Qt::StringLiterals;

// Registers FileDialogKind so it can be a data column.
Q_DECLARE_METATYPE(kel::FileDialogKind)

namespace kel {

class FileDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void confirmedDialogReturnsPath_data();
    void confirmedDialogReturnsPath();
    void cancelKeepsProposedName();
    void actionChoosesDialog_data();
    void actionChoosesDialog();
    void flagsReachTheDialog_data();
    void flagsReachTheDialog();
    void defaultExtStaysEmpty();
    void filterIndexReachesTheDialog();
    void ownerDefaultsToActiveWindow();

private:
    // Leaves lastFileDialogResult() at the given value through a real action.
    void setLastResult(bool confirmed);

    // A new host is made for each test, so scripted steps and records never carry over.
    std::unique_ptr<ScriptedDialogHost> m_host;
};

void FileDialogTest::init() {
    m_host = std::make_unique<ScriptedDialogHost>(u"Kelvane"_s);
}

// Runs open action 1 against a scripted file or cancel, so the result shared across FileDialog
// objects is set. reset() then clears the records so that later checks see only the test's own
// dialogs.
void FileDialogTest::setLastResult(bool confirmed) {
    FileDialog dlg(*m_host);
    if (confirmed)
        m_host->willChooseFile(u"/tmp/x.txt"_s);
    else
        m_host->willCancelFileDialog();
    dlg.setAction(1);
    QCOMPARE(lastFileDialogResult(), confirmed ? 1 : 0);
    m_host->reset();
}

void FileDialogTest::confirmedDialogReturnsPath_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("fileTitle");

    QTest::newRow("proposed name kept")
        << u"/data/KelEmail.txt"_s << u"/data/KelEmail.txt"_s << u"KelEmail.txt"_s;
    QTest::newRow("typed without extension")
        << u"/data/addresses"_s << u"/data/addresses"_s << u"addresses"_s;
    QTest::newRow("at the root") << u"/KelFiles.txt"_s << u"/KelFiles.txt"_s << u"KelFiles.txt"_s;
    QTest::newRow("blanks") << u"/data/my lists/new list.txt"_s << u"/data/my lists/new list.txt"_s
                            << u"new list.txt"_s;
}

// The last result starts at 0, so the 1 read afterwards proves the action set it. fileTitle must
// be the last path component. The default extension is not appended: "/data/addresses" comes back
// as typed.
void FileDialogTest::confirmedDialogReturnsPath() {
    QFETCH(QString, chosen);
    QFETCH(QString, fileName);
    QFETCH(QString, fileTitle);
    setLastResult(false);

    FileDialog dlg(*m_host);
    dlg.setDialogTitle(u"Kelvane"_s);
    dlg.setInitDir(u"/data/"_s);
    dlg.setFilter(u"txtfile (*.txt)|*.txt"_s);
    dlg.setFileName(u"KelEmail.txt"_s);
    dlg.setDefaultExt(u".txt"_s);
    dlg.setFlags(0x80006);
    m_host->willChooseFile(chosen);
    dlg.setAction(2);

    QCOMPARE(lastFileDialogResult(), 1);
    QCOMPARE(dlg.fileName(), fileName);
    QCOMPARE(dlg.fileTitle(), fileTitle);
    QCOMPARE(m_host->fileDialogs().size(), 1);
    const FileDialogRequest& request = m_host->fileDialogs().first().request;
    QCOMPARE(request.title, u"Kelvane"_s);
    // The initial folder reaches the request unchanged, trailing slash included.
    QCOMPARE(request.initialFolder, u"/data/"_s);
    QCOMPARE(request.filter, u"txtfile (*.txt)|*.txt"_s);
    QCOMPARE(request.fileName, u"KelEmail.txt"_s);
    QVERIFY(m_host->unexpected().isEmpty());
}

// The last result starts at 1. A cancel must set it to 0 while leaving both names exactly as they
// were set.
void FileDialogTest::cancelKeepsProposedName() {
    setLastResult(true);
    FileDialog dlg(*m_host);
    dlg.setFileName(u"KelFiles.txt"_s);
    dlg.setFileTitle(u"earlier.txt"_s);
    m_host->willCancelFileDialog();
    dlg.setAction(2);

    QCOMPARE(lastFileDialogResult(), 0);
    QCOMPARE(dlg.fileName(), u"KelFiles.txt"_s);
    QCOMPARE(dlg.fileTitle(), u"earlier.txt"_s);
    QCOMPARE(m_host->fileDialogs().size(), 1);
}

// Only actions 1 and 2 show a dialog. Every other value tried, zero and negative included, leaves
// the result and the file name untouched.
void FileDialogTest::actionChoosesDialog_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("shows");
    QTest::addColumn<FileDialogKind>("kind");

    QTest::newRow("1 opens") << 1 << true << FileDialogKind::Open;
    QTest::newRow("2 saves") << 2 << true << FileDialogKind::Save;
    QTest::newRow("3 shows nothing") << 3 << false << FileDialogKind::Open;
    QTest::newRow("0 shows nothing") << 0 << false << FileDialogKind::Open;
    QTest::newRow("-1 shows nothing") << -1 << false << FileDialogKind::Open;
}

void FileDialogTest::actionChoosesDialog() {
    QFETCH(int, action);
    QFETCH(bool, shows);
    QFETCH(FileDialogKind, kind);

    // Both earlier results are tried, to show that an action with no dialog leaves the shared
    // result as it found it.
    for (bool before : {false, true}) {
        setLastResult(before);
        FileDialog dlg(*m_host);
        dlg.setFileName(u"KelEmail.txt"_s);
        if (shows)
            m_host->willChooseFile(u"/data/picked.txt"_s);
        dlg.setAction(qint16(action));

        if (shows) {
            QCOMPARE(m_host->fileDialogs().size(), 1);
            QCOMPARE(m_host->fileDialogs().first().kind, kind);
            QCOMPARE(lastFileDialogResult(), 1);
            QCOMPARE(dlg.fileName(), u"/data/picked.txt"_s);
        } else {
            QVERIFY(m_host->fileDialogs().isEmpty());
            QCOMPARE(lastFileDialogResult(), before ? 1 : 0);
            QCOMPARE(dlg.fileName(), u"KelEmail.txt"_s);
        }
        m_host->reset();
    }
}

// The flag values are set and must come back unchanged from flags(). The two booleans are the
// fileMustExist and confirmOverwrite that the request must carry.
void FileDialogTest::flagsReachTheDialog_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("mustExist");
    QTest::addColumn<bool>("confirmOverwrite");

    QTest::newRow("export: ask before replacing") << 2 << 0x80006 << false << true;
    QTest::newRow("save without asking") << 2 << 0x80004 << false << false;
    QTest::newRow("import: any name") << 1 << 0x80006 << false << true;
    QTest::newRow("file must exist") << 1 << 0x181004 << true << false;
    // Even with this value, action 1 still makes a single-file Open request.
    QTest::newRow("multiple selection still one file") << 1 << 0x181204 << true << false;
}

void FileDialogTest::flagsReachTheDialog() {
    QFETCH(int, action);
    QFETCH(int, flags);
    QFETCH(bool, mustExist);
    QFETCH(bool, confirmOverwrite);

    FileDialog dlg(*m_host);
    dlg.setFlags(flags);
    m_host->willChooseFile(u"/data/a.txt"_s);
    dlg.setAction(qint16(action));

    QCOMPARE(m_host->fileDialogs().size(), 1);
    const auto& call = m_host->fileDialogs().first();
    QCOMPARE(call.kind, action == 1 ? FileDialogKind::Open : FileDialogKind::Save);
    QCOMPARE(call.request.fileMustExist, mustExist);
    QCOMPARE(call.request.confirmOverwrite, confirmOverwrite);
    QCOMPARE(dlg.flags(), flags);
}

// The extension that is set is not kept, and defaultExt() stays empty.
void FileDialogTest::defaultExtStaysEmpty() {
    FileDialog dlg(*m_host);
    dlg.setDefaultExt(u".txt"_s);
    QCOMPARE(dlg.defaultExt(), QString());
}

// The filter index reaches the request as given, with no change of base.
void FileDialogTest::filterIndexReachesTheDialog() {
    FileDialog dlg(*m_host);
    dlg.setFilterIndex(2);
    m_host->willChooseFile(u"/data/a.txt"_s);
    dlg.setAction(1);

    QCOMPARE(m_host->fileDialogs().first().request.filterIndex, 2);
}

// qWaitForWindowActive is needed because activation is asynchronous. With no owner set, the action
// takes the active window as owner and keeps it. An owner set explicitly is used in its place.
void FileDialogTest::ownerDefaultsToActiveWindow() {
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    FileDialog dlg(*m_host);
    QCOMPARE(dlg.owner(), nullptr);
    m_host->willCancelFileDialog();
    dlg.setAction(1);
    QCOMPARE(dlg.owner(), &window);
    QCOMPARE(m_host->fileDialogs().first().request.owner, &window);

    QWidget other;
    dlg.setOwner(&other);
    m_host->willCancelFileDialog();
    dlg.setAction(2);
    QCOMPARE(dlg.owner(), &other);
    QCOMPARE(m_host->fileDialogs().last().request.owner, &other);
}

} // namespace kel

QTEST_MAIN(kel::FileDialogTest)
#include "FileDialogTest.moc"
