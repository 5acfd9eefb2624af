// SPDX-License-Identifier: GPL-3.0-or-later
// Kelsieve as a desktop program: list files named on the command line or
// dropped on the filter window, and a file dropped on a compare box.
#include "DropEvents.h"
#include "ListSaver.h"
#include "SiftFixture.h"
#include "desktop/LocalPaths.h"
#include "desktop/PathBox.h"
#include "desktop/WindowArguments.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>

using namespace kel;
using namespace kel::test;

namespace {
// A file name that is no UTF-8: Latin-1 "ü".
const std::string kLatin1Name = "caf\xfc.txt";
} // namespace

// Every test starts from a fresh fixture folder holding a.txt, B.TXT, c.csv, an empty folder sub
// and one file whose name is not UTF-8; cleanup fails the test if any dialog came up that the test
// did not prepare.
class DesktopTest : public QObject {
    Q_OBJECT

private:
    FilterWindow& filter() { return m_sift->filterWindow(); }
    CompareWindow& compare() { return m_sift->compareWindow(); }
    // pathBytes turns the fixture's QString path into bytes, so it compares directly with the
    // std::string paths the filter session queues.
    std::string path(const QString& name) const { return pathBytes(m_sift->path(name)); }
    // The session queue is copied in order into a vector, so QCOMPARE can check it against a list
    // of byte paths.
    std::vector<std::string> queue() const {
        const auto& q = m_sift->filterWindow().session().queue();
        return {q.begin(), q.end()};
    }
    std::unique_ptr<SiftFixture> m_sift;
    // The full byte path of the non-UTF-8 file is kept as std::string because the name cannot pass
    // through QString unchanged.
    std::string m_odd;

private slots:
    void init() {
        m_sift = std::make_unique<SiftFixture>();
        m_sift->write(QStringLiteral("a.txt"), "a@a.zz\r\n");
        m_sift->write(QStringLiteral("B.TXT"), "b@b.zz\r\n");
        m_sift->write(QStringLiteral("c.csv"), "c@c.zz\r\n");
        QDir().mkpath(m_sift->path(QStringLiteral("sub")));
        // path("") yields the fixture folder itself; the name is appended as raw bytes so the one
        // non-UTF-8 byte survives.
        m_odd = path(QStringLiteral("")) + "/" + kLatin1Name;
        // The temporary stream is closed at the end of this statement, so the line is on disk
        // before any test reads the file.
        std::ofstream(m_odd, std::ios::binary) << "o@o.zz\r\n";
    }
    void cleanup() {
        // Any dialog the fixture was not told to expect fails the test, and the unexpected ones
        // are listed, joined by commas.
        QVERIFY2(m_sift->dialogs.unexpected().isEmpty(),
                 qPrintable(m_sift->dialogs.unexpected().join(u',')));
        // Qt cannot name files that are no UTF-8, so it could not remove them.
        std::filesystem::remove(m_odd);
        m_sift.reset();
    }

    // Each row passes names as a program would receive them and expects the queue to hold the
    // folder path, a slash and each queued name, in order.
    void argumentsAreQueuedAsAddFilesQueues_data() {
        QTest::addColumn<QByteArrayList>("args");   // relative to the test folder
        QTest::addColumn<QByteArrayList>("queued"); // the same way
        QTest::addColumn<QString>("message");       // a part of the one message, or none
        QTest::newRow("list files, any case of txt")
            << QByteArrayList{"a.txt", "B.TXT"} << QByteArrayList{"a.txt", "B.TXT"} << QString();
        // "./a.txt" is the same file as "a.txt", so the two spellings end up as a single queue
        // entry.
        QTest::newRow("once each")
            << QByteArrayList{"a.txt", "./a.txt"} << QByteArrayList{"a.txt"} << QString();
        // c.csv does not end in txt, so it is dropped without any message.
        QTest::newRow("other names skipped silently")
            << QByteArrayList{"c.csv"} << QByteArrayList{} << QString();
        // A folder produces exactly one message, but the valid name after it is still queued.
        QTest::newRow("folder refused") << QByteArrayList{"sub", "a.txt"} << QByteArrayList{"a.txt"}
                                        << QStringLiteral("sub: is a folder");
        QTest::newRow("missing path named")
            << QByteArrayList{"gone.txt"} << QByteArrayList{}
            << QStringLiteral("gone.txt: No such file or directory");
        // The non-UTF-8 name must reach the queue byte for byte, with no message.
        QTest::newRow("name that is no UTF-8")
            << QByteArrayList{QByteArray::fromStdString(kLatin1Name)}
            << QByteArrayList{QByteArray::fromStdString(kLatin1Name)} << QString();
    }

    void argumentsAreQueuedAsAddFilesQueues() {
        QFETCH(QByteArrayList, args);
        QFETCH(QByteArrayList, queued);
        QFETCH(QString, message);
        const std::string root = path(QStringLiteral(""));
        // argv is laid out as main receives it: the program name first, then the arguments; the
        // pointers stay valid because args outlives the call.
        std::vector<const char*> argv{"listsift"};
        for (const QByteArray& a : args)
            argv.push_back(a.constData());
        // root is the folder against which relative arguments are resolved, so every expected path
        // below starts with it.
        filter().queueListFiles(parseWindowArguments(int(argv.size()), argv.data(), root).paths);
        std::vector<std::string> expected;
        for (const QByteArray& q : queued)
            expected.push_back(root + "/" + q.toStdString());
        QCOMPARE(queue(), expected);
        // The queue view must show one row per queued path, so the model keeps in step with the
        // session.
        QCOMPARE(filter().queueView()->model()->rowCount(), int(expected.size()));
        const QStringList messages = m_sift->messageTexts();
        // A row with an empty message expects no message at all; any other row expects exactly
        // one, containing that text.
        QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(messages.at(0).contains(message), qPrintable(messages.at(0)));
    }

    void aListFileWithANameThatIsNoUtf8IsReadAndShown() {
        filter().queueListFiles({m_odd});
        QVERIFY(SiftFixture::rows(filter().queueView())
                    .at(0)
                    .endsWith(QStringLiteral("caf\uFFFD.txt")));
        QSignalSpy ended(&filter(), &FilterWindow::runEnded);
        SiftFixture::click(filter(), QStringLiteral("startButton"));
        // wait returns false if runEnded has not come within 10 seconds, which fails the check.
        QVERIFY(ended.wait(10000));
        QCOMPARE(SiftFixture::rows(filter().foundView()), QStringList{QStringLiteral("o@o.zz")});
    }

    // The file dialogs list such names and hand them back as path texts;
    // both windows read and write their exact bytes.
    void theDialogsHandNamesThatAreNoUtf8Exactly() {
        // pathText turns the byte path into the kind of text a file dialog hands back; the queue
        // then holds the files in the order the dialog returned them.
        m_sift->dialogs.willChooseFiles({pathText(m_odd), m_sift->path(QStringLiteral("a.txt"))});
        SiftFixture::click(filter(), QStringLiteral("addFilesButton"));
        QCOMPARE(queue(), (std::vector<std::string>{m_odd, path(QStringLiteral("a.txt"))}));

        m_sift->dialogs.willChooseFile(pathText(m_odd));
        SiftFixture::click(compare(), QStringLiteral("selectFileAButton"));
        // The edit shows U+FFFD, but boxPath recovers the exact bytes behind the text.
        QCOMPARE(boxPath(compare().fileAEdit()), m_odd);
        QVERIFY(compare().fileAEdit()->text().endsWith(QStringLiteral("caf\uFFFD.txt")));

        QSignalSpy ended(&filter(), &FilterWindow::runEnded);
        SiftFixture::click(filter(), QStringLiteral("startButton"));
        QVERIFY(ended.wait(10000));
        // The save target is given a name that is not UTF-8 as well, so the save path is tested
        // the same way as the read path.
        const std::string target = path(QStringLiteral("")) + "/saved\xfc.txt";
        m_sift->dialogs.willChooseFile(pathText(target));
        QSignalSpy saved(&filter().saver(), &ListSaver::saved);
        SiftFixture::click(filter(), QStringLiteral("saveButton"));
        QVERIFY(saved.wait(10000));
        // The confirmation message names the target in the form shownPath gives it.
        QCOMPARE(m_sift->messageTexts().last(), shownPath(target));
        std::ifstream written(target, std::ios::binary);
        // The queue held m_odd and then a.txt, so the saved list is their addresses in that order,
        // each line ending in CRLF.
        QCOMPARE(std::string(std::istreambuf_iterator<char>(written), {}),
                 std::string("o@o.zz\r\na@a.zz\r\n"));
        // Only m_odd is removed in cleanup, so this file is removed here.
        std::filesystem::remove(target);
    }

    void droppedListFilesAreQueuedAndOtherDropsRefused() {
        // The window must be shown and exposed before drop events reach it.
        QVERIFY(SiftFixture::showAndWait(filter()));
        // c.csv is left out of the queue but does not make the whole drop fail; the other two
        // files are queued in the order they were dropped.
        QVERIFY(dropOn(&filter(), {urlOfPath(path(QStringLiteral("a.txt"))),
                                   urlOfPath(path(QStringLiteral("c.csv"))), urlOfPath(m_odd)}));
        QCOMPARE(queue(), (std::vector<std::string>{path(QStringLiteral("a.txt")), m_odd}));
        // A drop on the queue view's viewport queues files just as a drop on the window does.
        QVERIFY(
            dropOn(filter().queueView()->viewport(), {urlOfPath(path(QStringLiteral("B.TXT")))}));
        QCOMPARE(queue().size(), std::size_t(3));

        // A drop carrying only text and no URLs is refused.
        QVERIFY(!dropOn(&filter(), {}, QStringLiteral("a@a.zz")));
        // A URL that names no local file is refused, the queue stays at three entries, and no
        // message is shown.
        QVERIFY(!dropOn(&filter(), {QUrl(QStringLiteral("https://kelsieve.example/list.txt"))}));
        QCOMPARE(queue().size(), std::size_t(3));
        QVERIFY(m_sift->messageTexts().isEmpty());
    }

    void aFileDroppedOnACompareBoxFillsIt() {
        QVERIFY(SiftFixture::showAndWait(compare()));
        // Box A takes the non-UTF-8 file and box B takes a.txt; each box keeps the exact bytes
        // behind its shown text.
        QVERIFY(dropOn(compare().fileAEdit(), {urlOfPath(m_odd)}));
        QVERIFY(dropOn(compare().fileBEdit(), {urlOfPath(path(QStringLiteral("a.txt")))}));
        QVERIFY(compare().fileAEdit()->text().endsWith(QStringLiteral("caf\uFFFD.txt")));
        QCOMPARE(boxPath(compare().fileAEdit()), m_odd);
        QCOMPARE(boxPath(compare().fileBEdit()), path(QStringLiteral("a.txt")));

        // The compare reads the very file dropped: o@o.zz is not in B.
        QSignalSpy ended(&compare(), &CompareWindow::runEnded);
        SiftFixture::click(compare(), QStringLiteral("startButton"));
        QVERIFY(ended.wait(10000));
        QCOMPARE(SiftFixture::rows(compare().newLinesView()),
                 QStringList{QStringLiteral("o@o.zz")});

        // Two files, text and folders are no file for one box.
        QVERIFY(!dropOn(compare().fileBEdit(),
                        {urlOfPath(m_odd), urlOfPath(path(QStringLiteral("a.txt")))}));
        // Text is refused even when it reads like a path.
        QVERIFY(!dropOn(compare().fileBEdit(), {}, QStringLiteral("/etc/passwd")));
        // A folder drop is accepted as a drop, but box B keeps a.txt and a single message names
        // the folder.
        QVERIFY(dropOn(compare().fileBEdit(), {urlOfPath(path(QStringLiteral("sub")))}));
        QCOMPARE(boxPath(compare().fileBEdit()), path(QStringLiteral("a.txt")));
        QCOMPARE(m_sift->messageTexts().size(), 1);
        QVERIFY(m_sift->messageTexts().at(0).endsWith(QStringLiteral("sub: is a folder")));
    }
};

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
