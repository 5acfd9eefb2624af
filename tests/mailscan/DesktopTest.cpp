// SPDX-License-Identifier: GPL-3.0-or-later
// Kelvane as a desktop program: paths from the command line, from drops and
// from a later start, and the state kept when the program is told to end.
#include "DropEvents.h"
#include "InstanceChannel.h"
#include "MainWindowFixture.h"
#include "desktop/LocalPaths.h"
#include "desktop/WindowArguments.h"
#include "files/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

using namespace kel;
using kel::test::dropOn;
using kel::test::MainWindowFixture;
using kel::test::runToEnd;

namespace {

// Each test starts with this one entry in the queue, so expected queues begin with it and show
// that new paths are appended after what was already there.
const std::string kMarker(kInternetCacheEntry);
// A file name that is no UTF-8: Latin-1 "ü".
const QByteArray kLatin1Name = "caf\xfc.txt";

// Copies the session's queue into a vector so that QCOMPARE can compare it.
std::vector<std::string> queueOf(MainWindow& form) {
    const auto& q = form.session().state().queue;
    return {q.begin(), q.end()};
}

std::vector<std::string> listOf(const IndexedList& list) {
    return {list.begin(), list.end()};
}

// Gives the byte form of a Qt path, needed where names are built from bytes that are not UTF-8.
std::string bytesOf(const QString& path) {
    return pathBytes(path);
}

// std::ofstream opens the raw byte path that Qt cannot name, and binary mode keeps CR LF as
// written. It creates no folders.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    // A new fixture per test keeps settings, dialogs and temporary files from leaking between
    // tests.
    void init() {
        m_fixture = std::make_unique<MainWindowFixture>();
        form().session().state().queue = {kMarker};
    }
    void cleanup() {
        // Any dialog the scripted host was not told to expect fails the test, and their texts are
        // joined into the failure message.
        QVERIFY2(m_fixture->dialogs.unexpected().isEmpty(),
                 qPrintable(m_fixture->dialogs.unexpected().join(QLatin1Char(','))));
        // Qt cannot name files that are no UTF-8, so it could not remove them.
        for (const auto& entry : std::filesystem::directory_iterator(bytesOf(m_fixture->path({}))))
            std::filesystem::remove_all(entry.path());
        m_fixture.reset();
    }

    void optionsOfTheCommandLine_data();
    void optionsOfTheCommandLine();
    void argumentsAreQueuedAsTheAddCommandsQueue_data();
    void argumentsAreQueuedAsTheAddCommandsQueue();
    void aNameThatIsNoUtf8IsSearchedShownAndExportedExactly();
    void theDialogsHandNamesThatAreNoUtf8Exactly();
    void aSettingsFolderThatIsNoUtf8IsReadAndWritten();
    void droppedFilesAreQueuedAndOtherDropsRefused();
    void aLaterStartHandsItsPathsToTheRunningCopy();
    void eachSearchEndSavesTheState();
    void aBadSettingsFileIsReportedOnce();
    void theRealProgramSavesOnSigtermAndTakesPathsFromALaterStart();

private:
    MainWindow& form() { return m_fixture->form(); }
    std::unique_ptr<MainWindowFixture> m_fixture;
};

// The action is stored as an int, and the expected paths show how arguments are made absolute
// against the folder "/work" that the test passes.
void DesktopTest::optionsOfTheCommandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("paths");
    using A = WindowArguments::Action;
    QTest::newRow("none") << QStringList{} << int(A::Run) << QStringList{};
    // With --help present, the remaining argument x is not returned as a path.
    QTest::newRow("help") << QStringList{QStringLiteral("--help"), QStringLiteral("x")}
                          << int(A::Help) << QStringList{};
    QTest::newRow("short help") << QStringList{QStringLiteral("-h")} << int(A::Help)
                                << QStringList{};
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << int(A::Version)
                             << QStringList{};
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--what")} << int(A::Error) << QStringList{};
    // a/./b/ keeps its trailing slash, ../c climbs from /work to /c, and a doubled slash is folded
    // into one.
    QTest::newRow("relative paths cleaned")
        << QStringList{QStringLiteral("a/./b/"), QStringLiteral("../c"), QStringLiteral("/d//e")}
        << int(A::Run)
        << QStringList{QStringLiteral("/work/a/b/"), QStringLiteral("/c"), QStringLiteral("/d/e")};
    // After --, the text --help is taken as a path relative to /work.
    QTest::newRow("-- ends the options")
        << QStringList{QStringLiteral("--"), QStringLiteral("--help")} << int(A::Run)
        << QStringList{QStringLiteral("/work/--help")};
}

void DesktopTest::optionsOfTheCommandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QStringList, paths);
    // argv only points into the arrays in bytes, so bytes must outlive the call; nothing is added
    // to bytes after argv is built, so the pointers stay valid.
    std::vector<QByteArray> bytes{"mailscan"};
    for (const QString& arg : args)
        bytes.push_back(arg.toUtf8());
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes)
        argv.push_back(b.constData());
    const WindowArguments parsed = parseWindowArguments(int(argv.size()), argv.data(), "/work");
    QCOMPARE(int(parsed.action), action);
    QStringList got;
    for (const std::string& p : parsed.paths)
        got << QString::fromStdString(p);
    QCOMPARE(got, paths);
}

// Each row names arguments relative to the test folder, the paths queued after the marker, and a
// part of the single expected message, if any.
void DesktopTest::argumentsAreQueuedAsTheAddCommandsQueue_data() {
    QTest::addColumn<QByteArrayList>("args");   // relative to the test folder
    QTest::addColumn<QByteArrayList>("queued"); // after the marker, the same way
    QTest::addColumn<QString>("message");       // a part of the one message, or none
    QTest::newRow("folder") << QByteArrayList{"in"} << QByteArrayList{"in/"} << QString();
    // "in/" and "in" name the same folder, which is queued once as "in/".
    QTest::newRow("folder twice") << QByteArrayList{"in/", "in"} << QByteArrayList{"in/"}
                                  << QString();
    QTest::newRow("wanted file") << QByteArrayList{"in/a.txt"} << QByteArrayList{"in/a.txt"}
                                 << QString();
    // b.doc is left out without any message, while a.txt is queued.
    QTest::newRow("unwanted extension skipped silently")
        << QByteArrayList{"in/b.doc", "in/a.txt"} << QByteArrayList{"in/a.txt"} << QString();
    QTest::newRow("list file is a wanted file")
        << QByteArrayList{"in/list.txt"} << QByteArrayList{"in/list.txt"} << QString();
    // A missing path is named in the one message with the system's error text, and the other
    // arguments are still queued.
    QTest::newRow("missing path named, the rest queued")
        << QByteArrayList{"gone", "in/a.txt"} << QByteArrayList{"in/a.txt"}
        << QStringLiteral("gone: No such file or directory");
    // A FIFO made by the test is refused even though its name ends in .txt.
    QTest::newRow("FIFO refused") << QByteArrayList{"in/pipe.txt"} << QByteArrayList{}
                                  << QStringLiteral("pipe.txt: not an ordinary file");
    QTest::newRow("name that is no UTF-8")
        << QByteArrayList{"in/" + kLatin1Name} << QByteArrayList{"in/" + kLatin1Name} << QString();
}

void DesktopTest::argumentsAreQueuedAsTheAddCommandsQueue() {
    QFETCH(QByteArrayList, args);
    QFETCH(QByteArrayList, queued);
    QFETCH(QString, message);
    // root, in byte form, is the working folder against which the relative arguments are resolved.
    const std::string root = bytesOf(m_fixture->path(QStringLiteral("t")));
    m_fixture->write(QStringLiteral("t/in/a.txt"), "a@a.zz");
    m_fixture->write(QStringLiteral("t/in/b.doc"), "b@b.zz");
    m_fixture->write(QStringLiteral("t/in/list.txt"), "c@c.zz\r\n");
    writeBytes(root + "/in/" + kLatin1Name.toStdString(), "d@d.zz");
    // mkfifo returns 0 on success, and the pipe must exist for the "FIFO refused" row.
    QVERIFY(::mkfifo((root + "/in/pipe.txt").c_str(), 0600) == 0);

    std::vector<QByteArray> bytes{"mailscan"};
    for (const QByteArray& a : args)
        bytes.push_back(a);
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes)
        argv.push_back(b.constData());
    const WindowArguments parsed = parseWindowArguments(int(argv.size()), argv.data(), root);
    // The parsed paths take the same route as the add commands. The result is checked in the
    // session queue, in the view's row count and in the message count.
    form().queuePaths(parsed.paths);

    std::vector<std::string> expected{kMarker};
    for (const QByteArray& q : queued)
        expected.push_back(root + "/" + q.toStdString());
    QCOMPARE(queueOf(form()), expected);
    QCOMPARE(form().queueView()->model()->rowCount(), int(expected.size()));
    const auto& messages = m_fixture->dialogs.messages();
    QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY2(messages.at(0).text.contains(message), qPrintable(messages.at(0).text));
}

void DesktopTest::aNameThatIsNoUtf8IsSearchedShownAndExportedExactly() {
    const std::string folder = bytesOf(m_fixture->path(QStringLiteral("in")));
    // This file is written through the fixture first so that the in folder exists before
    // std::ofstream, which makes no folders, writes the odd name.
    m_fixture->write(QStringLiteral("in/keep"), {});
    const std::string file = folder + "/" + kLatin1Name.toStdString();
    writeBytes(file, "x d@d.zz y\r\n");
    // With the marker gone, the odd file is the only entry and sits at row 0.
    form().session().state().queue.clear();
    form().queuePaths({file});
    const QString shown = form().queueView()->model()->index(0, 0).data().toString();
    // The view shows U+FFFD for the byte 0xFC, while the queue keeps the bytes themselves.
    QVERIFY2(shown.endsWith(QStringLiteral("caf\uFFFD.txt")), qPrintable(shown));

    QVERIFY(runToEnd(form()));
    QCOMPARE(listOf(form().session().state().results), std::vector<std::string>{"d@d.zz"});
    m_fixture->dialogs.willChooseFile(m_fixture->path(QStringLiteral("files.txt")));
    QVERIFY(runToEnd(form(), ToolbarCommand::ExportProcessed));
    QFile exported(m_fixture->path(QStringLiteral("files.txt")));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // The exported list must hold the raw path bytes followed by CR LF.
    QCOMPARE(exported.readAll(), QByteArray::fromStdString(file) + "\r\n");
}

// The file dialogs list such names and hand them back as path texts; the
// window queues, remembers and writes to their exact bytes.
void DesktopTest::theDialogsHandNamesThatAreNoUtf8Exactly() {
    // The folder name is not UTF-8 either, so both the initial folder and the chosen names have to
    // pass through pathText and pathBytes unchanged.
    const std::string folder = bytesOf(m_fixture->path(QStringLiteral("in"))) + "/pick\xfc";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/" + kLatin1Name.toStdString();
    writeBytes(file, "d@d.zz");
    // Only txt files are wanted, so the odd name, which ends in .txt, qualifies.
    form().extensionsEdit()->setText(QStringLiteral("txt"));
    form().session().state().lastFolder = folder + "/";

    m_fixture->dialogs.willChooseFiles({pathText(file)});
    form().runCommand(ToolbarCommand::AddFiles);
    // The first file dialog opened in the remembered folder, compared as bytes.
    QCOMPARE(pathBytes(m_fixture->dialogs.fileDialogs().at(0).request.initialFolder), folder + "/");
    m_fixture->dialogs.willChooseFolder(pathText(folder));
    form().runCommand(ToolbarCommand::AddFolder);
    // AddFiles queued the file and AddFolder queued the folder with a trailing slash, both after
    // the marker.
    QCOMPARE(queueOf(form()), (std::vector<std::string>{kMarker, file, folder + "/"}));
    QCOMPARE(form().session().state().lastFolder, folder + "/");

    // Only the file is searched, and the processed list is then exported to a name that is itself
    // not UTF-8.
    form().session().state().queue = {file};
    QVERIFY(runToEnd(form()));
    const std::string exported = folder + "/files\xfc.txt";
    m_fixture->dialogs.willChooseFile(pathText(exported));
    QVERIFY(runToEnd(form(), ToolbarCommand::ExportProcessed));
    std::ifstream written(exported, std::ios::binary);
    QVERIFY(written.is_open());
    QCOMPARE(std::string(std::istreambuf_iterator<char>(written), {}), file + "\r\n");
}

void DesktopTest::aSettingsFolderThatIsNoUtf8IsReadAndWritten() {
    // The settings file lives in a folder whose name is not UTF-8, and overridePath hands it to
    // the fixture as path text.
    const std::string folder = bytesOf(m_fixture->path(QStringLiteral("conf\xfcg")));
    std::filesystem::create_directories(folder);
    const std::string settings = folder + "/mxpl.dll";
    m_fixture->overridePath = pathText(settings);
    SearchState state = SearchState::initial();
    state.results.append("a@a.zz");
    // The state the fixture was opened with must come back from that file.
    m_fixture->openWith(state);
    QCOMPARE(listOf(form().session().state().results), std::vector<std::string>{"a@a.zz"});

    form().session().state().results.append("b@b.zz");
    QVERIFY(m_fixture->quit());
    const SettingsLoad saved = SettingsFile::read(settings, {});
    QCOMPARE(listOf(saved.state.results), (std::vector<std::string>{"a@a.zz", "b@b.zz"}));
}

void DesktopTest::droppedFilesAreQueuedAndOtherDropsRefused() {
    const std::string root = bytesOf(m_fixture->path(QStringLiteral("d")));
    m_fixture->write(QStringLiteral("d/in/a.txt"), "a@a.zz");
    m_fixture->write(QStringLiteral("d/in/b.doc"), "b@b.zz");
    const std::string odd = root + "/in/" + kLatin1Name.toStdString();
    writeBytes(odd, "d@d.zz");

    // The drop names a folder, a wanted file, a .doc file and the odd name. The folder gains a
    // trailing slash, b.doc is left out, and no dialog is raised, since unexpected dialogs fail
    // cleanup.
    QVERIFY(dropOn(&form(), {urlOfPath(root + "/in"), urlOfPath(root + "/in/a.txt"),
                             urlOfPath(root + "/in/b.doc"), urlOfPath(odd)}));
    const std::vector<std::string> expected{kMarker, root + "/in/", root + "/in/a.txt", odd};
    QCOMPARE(queueOf(form()), expected);

    // Dropped on a list, the drop reaches the window all the same.
    form().session().state().queue = {kMarker};
    // A URL dropped on the queue view's viewport is still queued.
    QVERIFY(dropOn(form().queueView()->viewport(), {urlOfPath(root + "/in/a.txt")}));
    QCOMPARE(queueOf(form()), (std::vector<std::string>{kMarker, root + "/in/a.txt"}));

    // Plain text, a web URL, and a mix of a file URL with a web URL are all refused. The mixed
    // drop queues nothing, so the queue still holds only the marker and a.txt.
    QVERIFY(!dropOn(&form(), {}, QStringLiteral("/some/text")));
    QVERIFY(!dropOn(&form(), {QUrl(QStringLiteral("https://kelvane.example/page.txt"))}));
    QVERIFY(!dropOn(&form(), {urlOfPath(root + "/in/a.txt"),
                              QUrl(QStringLiteral("https://kelvane.example/"))}));
    QCOMPARE(queueOf(form()), (std::vector<std::string>{kMarker, root + "/in/a.txt"}));
}

void DesktopTest::aLaterStartHandsItsPathsToTheRunningCopy() {
    const QString socket = m_fixture->path(QStringLiteral("kelvane.socket"));
    // With nobody listening on the socket, handOver reports failure.
    QVERIFY(!InstanceChannel::handOver(socket, {"/x/"}, 500)); // nobody listens

    InstanceChannel channel(socket);
    QVERIFY(channel.listen());
    std::vector<std::vector<std::string>> arrived;
    // The form is the connection's context. Each arrival is recorded and then queued the same way
    // as command-line paths.
    connect(&channel, &InstanceChannel::pathsArrived, &form(),
            [&](const std::vector<std::string>& paths) {
                arrived.push_back(paths);
                form().queuePaths(paths);
            });
    const std::string folder = bytesOf(m_fixture->path(QStringLiteral("h")));
    m_fixture->write(QStringLiteral("h/a.txt"), "a@a.zz");
    const std::string odd = folder + "/" + kLatin1Name.toStdString();
    writeBytes(odd, "d@d.zz");

    // The second hand-over carries no paths and must still arrive, as an empty list.
    for (const std::vector<std::string>& paths :
         {std::vector<std::string>{folder, odd}, std::vector<std::string>{}}) {
        bool handed = false;
        // handOver runs on its own thread because the channel answers on this thread's event loop,
        // which QTRY_VERIFY keeps turning. join comes before handed is read.
        std::thread later([&] { handed = InstanceChannel::handOver(socket, paths); });
        QTRY_VERIFY(!arrived.empty());
        later.join();
        QVERIFY(handed);
        QCOMPARE(arrived.front(), paths);
        arrived.clear();
    }
    // The folder handed over without a slash is queued with one, and the empty hand-over adds
    // nothing.
    QCOMPARE(queueOf(form()), (std::vector<std::string>{kMarker, folder + "/", odd}));
}

void DesktopTest::eachSearchEndSavesTheState() {
    // After a plain run, without quitting, the settings file on disk already holds the found
    // address and the processed file.
    const QString file = m_fixture->write(QStringLiteral("s/a.txt"), "x jo@cd.zz y");
    form().session().state().queue = {file.toStdString()};
    QVERIFY(runToEnd(form()));
    const SettingsLoad saved = SettingsFile::read(m_fixture->settingsPath().toStdString(),
                                                  m_fixture->programFolder().toStdString());
    QCOMPARE(saved.outcome, SettingsLoad::Outcome::Loaded);
    QCOMPARE(listOf(saved.state.results), std::vector<std::string>{"jo@cd.zz"});
    QCOMPARE(listOf(saved.state.processed), std::vector<std::string>{file.toStdString()});
}

void DesktopTest::aBadSettingsFileIsReportedOnce() {
    m_fixture->close();
    // The explicit length keeps the three NUL bytes; without it, QByteArray would stop at the
    // first one.
    m_fixture->write(QStringLiteral("config/Kelvane/mxpl.dll"), QByteArray("txt\r\n\0\0\0", 8));
    m_fixture->open();
    // Opening with that file gives one message naming the .bad copy, and that copy exists on disk.
    QTRY_COMPARE(m_fixture->dialogs.messages().size(), 1);
    QVERIFY2(m_fixture->dialogs.messages().at(0).text.contains(QStringLiteral(".bad")),
             qPrintable(m_fixture->dialogs.messages().at(0).text));
    QVERIFY(QFile::exists(m_fixture->settingsPath() + QStringLiteral(".bad")));

    // A second open adds no message, checked after 50 ms of events.
    m_fixture->open();
    QTest::qWait(50);
    QCOMPARE(m_fixture->dialogs.messages().size(), 1);
}

// A real Kelvane, started, handed paths by a second start, then told to
// terminate as a logout would: its settings file holds everything.
void DesktopTest::theRealProgramSavesOnSigtermAndTakesPathsFromALaterStart() {
    QProcess version;
    // KEL_MAILSCAN_PROGRAM is the built program's path, and --version must print exactly that one
    // line.
    version.start(QStringLiteral(KEL_MAILSCAN_PROGRAM), {QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(30000));
    QCOMPARE(version.readAllStandardOutput(), QByteArray("Kelvane 1.58\n"));

    const QString config = m_fixture->path(QStringLiteral("real-config"));
    const QString runtime = m_fixture->path(QStringLiteral("real-runtime"));
    QDir().mkpath(runtime);
    // The runtime folder is made owner-only, as the folder named by XDG_RUNTIME_DIR is expected to
    // be.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SearchState before = SearchState::initial();
    before.results.append("kept@before.zz");
    before.processed.append("/done/one.txt");
    const std::string settings = bytesOf(config) + "/Kelvane/mxpl.dll";
    // The settings are saved under config/Kelvane/mxpl.dll, where the program started with
    // XDG_CONFIG_HOME set to config reads them.
    QVERIFY(SettingsFile::save(settings, before).ok);
    const QString file = m_fixture->write(QStringLiteral("real/a.txt"), "a@a.zz");
    const QString folder = m_fixture->path(QStringLiteral("real"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The offscreen platform lets the program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(KEL_MAILSCAN_PROGRAM), {file});
    QVERIFY(first.waitForStarted());
    // The socket appearing in the runtime folder shows that the first copy is listening; the test
    // waits up to 60 s for it.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime + QStringLiteral("/kelvane.socket")), 60000);

    QProcess second;
    second.setProcessEnvironment(env);
    // The second start only hands its folder to the first copy and must end with code 0.
    second.start(QStringLiteral(KEL_MAILSCAN_PROGRAM), {folder});
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitCode(), 0);

    // terminate sends SIGTERM, and a normal exit with code 0 shows that the program caught the
    // signal and ended on its own.
    first.terminate(); // SIGTERM
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    const SettingsLoad after = SettingsFile::read(settings, "/");
    QCOMPARE(after.outcome, SettingsLoad::Outcome::Loaded);
    // No search ran, so results and processed equal the saved state. The queue holds the marker,
    // the file from the first start, and the handed-over folder with its trailing slash.
    QCOMPARE(listOf(after.state.results), listOf(before.results));
    QCOMPARE(listOf(after.state.processed), listOf(before.processed));
    const std::vector<std::string> queue(after.state.queue.begin(), after.state.queue.end());
    QCOMPARE(queue,
             (std::vector<std::string>{kMarker, file.toStdString(), folder.toStdString() + "/"}));
}

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
