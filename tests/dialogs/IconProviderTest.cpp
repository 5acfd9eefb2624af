// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FolderModel.h"
#include "dialogs/NameOnlyIconProvider.h"
#include "dialogs/QtDialogHost.h"

#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kel {
namespace {

// The names of the entries opened in a folder since the watch began.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    ~OpenWatch() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool works() const { return m_fd >= 0; }

    QStringList opened() const {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return names;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    names.append(QFile::decodeName(event->name));
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
};

// Asks the provider for the entry's icon and type on another thread; false
// when that does not come back (the provider is stuck reading the entry).
bool answersWithoutReading(const QString& path) {
    std::packaged_task<void()> ask([path] {
        const NameOnlyIconProvider provider;
        const QFileInfo info(path);
        (void)provider.icon(info);
        (void)provider.type(info);
    });
    std::future<void> answered = ask.get_future();
    std::thread(std::move(ask)).detach();
    return answered.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
}

} // namespace

class IconProviderTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void entriesAreJudgedWithoutOpening_data();
    void entriesAreJudgedWithoutOpening();
    void typesComeFromTheName();
    void aFileDialogListsAFolderWithoutOpeningItsFiles();

private:
    void makeEntries();

    std::unique_ptr<QTemporaryDir> m_folder;
};

void IconProviderTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    makeEntries();
}

// A FIFO with no writer (opening it to read would wait for one), a file whose
// bytes say PDF but whose name says nothing, a page, and a folder with a
// custom icon file.
void IconProviderTest::makeEntries() {
    QVERIFY(::mkfifo(QFile::encodeName(m_folder->filePath(u"pipe"_s)).constData(), 0600) == 0);
    QFile sniffable(m_folder->filePath(u"report"_s));
    QVERIFY(sniffable.open(QIODevice::WriteOnly));
    sniffable.write("%PDF-1.4\n");
    sniffable.close();
    QFile page(m_folder->filePath(u"page.html"_s));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html>a@b.zz</html>");
    page.close();
    QVERIFY(QDir(m_folder->path()).mkdir(u"folder"_s));
    QFile custom(m_folder->filePath(u"folder/.directory"_s));
    QVERIFY(custom.open(QIODevice::WriteOnly));
    custom.write("[Desktop Entry]\nIcon=custom\n");
    custom.close();
}

void IconProviderTest::entriesAreJudgedWithoutOpening_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("FIFO without a writer") << u"pipe"_s;
    QTest::newRow("contents tell the type, the name does not") << u"report"_s;
    QTest::newRow("name tells the type") << u"page.html"_s;
    QTest::newRow("folder with its own icon") << u"folder"_s;
    // Blocks a reader running as root until the kernel logs something.
    QTest::newRow("kernel log") << u"/proc/kmsg"_s;
    QTest::newRow("device") << u"/dev/zero"_s;
}

void IconProviderTest::entriesAreJudgedWithoutOpening() {
    QFETCH(QString, entry);
    const QString path = entry.startsWith(u'/') ? entry : m_folder->filePath(entry);
    const OpenWatch watch(m_folder->path());
    const OpenWatch inside(m_folder->filePath(u"folder"_s));
    QVERIFY(watch.works() && inside.works());

    const bool answered = answersWithoutReading(path);
    if (!answered && entry == u"pipe"_s) {
        // Lets the stuck reader go, so the failure does not outlive the test.
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    QVERIFY(answered);
    QCOMPARE(watch.opened(), QStringList());
    QCOMPARE(inside.opened(), QStringList());
}

void IconProviderTest::typesComeFromTheName() {
    const NameOnlyIconProvider provider;
    const QMimeDatabase types;
    QCOMPARE(provider.type(QFileInfo(m_folder->filePath(u"page.html"_s))),
             types.mimeTypeForName(u"text/html"_s).comment());
    // The bytes would say PDF; without a name to go by it is a file.
    const QString pdf = types.mimeTypeForName(u"application/pdf"_s).comment();
    QVERIFY(!pdf.isEmpty());
    QCOMPARE_NE(provider.type(QFileInfo(m_folder->filePath(u"report"_s))), pdf);
}

// The dialog as the programs show it, over the folder of odd entries: it
// lists and paints them without opening any, and leaves the FIFO out.
void IconProviderTest::aFileDialogListsAFolderWithoutOpeningItsFiles() {
    FileDialogRequest request;
    request.title = u"Open"_s;
    request.filter = u"Everything|*"_s;
    request.initialFolder = m_folder->path();
    QtDialogHost host(u"Kelvane"_s);
    const OpenWatch watch(m_folder->path());
    const OpenWatch inside(m_folder->filePath(u"folder"_s));
    QVERIFY(watch.works() && inside.works());

    const auto dialog = host.makeFileDialog(FileDialogKind::Open, request);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const FolderModel* model = dialog->folderModel();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row) {
        names.append(model->index(row).data().toString());
        QVERIFY(!model->index(row).data(Qt::DecorationRole).value<QIcon>().isNull());
    }
    QCOMPARE(names, (QStringList{u"folder"_s, u"page.html"_s, u"report"_s}));
    QCOMPARE(watch.opened(), QStringList());
    QCOMPARE(inside.opened(), QStringList());
    dialog->hide();
}

} // namespace kel

QTEST_MAIN(kel::IconProviderTest)
#include "IconProviderTest.moc"
