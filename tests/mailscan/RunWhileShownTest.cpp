// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows while a search runs on its own thread: the status
// line, rows arriving during the run, a stop inside a big file, and long
// entries.
#include "EntryListModel.h"
#include "FixtureSlot.h"
#include "MainWindowFixture.h"
#include "ToolbarButton.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

using namespace kel;
using kel::test::FixtureSlot;
using kel::test::MainWindowFixture;
using kel::test::runToEnd;

namespace {

// Copies an IndexedList into a vector so whole lists can be compared in order.
std::vector<std::string> items(const IndexedList& list) {
    return {list.begin(), list.end()};
}

// The lists of the same queue searched one entry at a time.
SearchState searchedInOneGo(std::deque<std::string> queue) {
    SearchState start;
    start.queue = std::move(queue);
    // Steps the session on this thread until it stops, with no window or thread, so the result is
    // what an uninterrupted run gives for the same queue.
    SearchSession session(start);
    session.start();
    while (session.isRunning())
        session.step();
    return session.state();
}

QByteArray manyAddresses(int count) {
    QByteArray text;
    text.reserve(count * 24);
    for (int i = 0; i < count; ++i)
        text += "to u" + QByteArray::number(i) + "@big" + QByteArray::number(i % 97) + ".zz\n";
    return text;
}

} // namespace

class RunWhileShownTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture.make(); }
    void cleanup() { m_fixture.drop(); }

    void theStatusNamesTheFirstEntryRightAfterStart();
    void theFoundListHasRowsWhileTheRunGoesOn();
    void stopInsideABigFileLeavesAStateThatResumeCompletes();
    void longEntriesAreShownElided_data();
    void longEntriesAreShownElided();

private:
    MainWindow& form() { return m_fixture->form(); }
    FixtureSlot<MainWindowFixture> m_fixture;
};

// The status names the file as soon as Start returns, while the search thread is still going.
// Waiting for idle afterwards keeps cleanup from dropping a busy window.
void RunWhileShownTest::theStatusNamesTheFirstEntryRightAfterStart() {
    const QString file = m_fixture->write(QStringLiteral("first.txt"), "a@b.zz\n");
    form().session().state().queue = {file.toStdString()};
    form().runCommand(ToolbarCommand::Start);
    QCOMPARE(form().statusLine()->text(), QStringLiteral("Searching ") + file);
    QTRY_VERIFY(!form().isBusy());
}

void RunWhileShownTest::theFoundListHasRowsWhileTheRunGoesOn() {
    // The cache listing holds the run until the test lets it go.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // The lister also returns when the run is cancelled, so a stopped or dropped window is not
    // held by it.
    m_fixture->cacheLister = [release](std::string_view, const std::atomic<bool>* cancel,
                                       const std::vector<std::string>&) {
        while (!release->load() && (cancel == nullptr || !cancel->load()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::vector<std::string>{};
    };
    // The lister has to be set before open, since only windows opened afterwards use it.
    MainWindow& f = m_fixture->open();
    // Enough files that the cache entry is read apart from them.
    constexpr int kFiles = 40;
    std::deque<std::string>& queue = f.session().state().queue;
    queue.clear();
    for (int i = 0; i < kFiles; ++i)
        queue.push_back(m_fixture
                            ->write(QStringLiteral("found%1.txt").arg(i),
                                    "n" + QByteArray::number(i) + "@a.zz\n")
                            .toStdString());
    queue.push_back(std::string(kInternetCacheEntry));
    f.runCommand(ToolbarCommand::Start);
    // Whatever the files read so far, the lists and counters agree on them.
    QTRY_VERIFY(f.resultsView()->model()->rowCount() > 0);
    QTest::qWait(200);
    QVERIFY(f.isBusy());
    const int rows = f.resultsView()->model()->rowCount();
    QCOMPARE(f.resultsView()->model()->index(rows - 1, 0).data().toString(),
             QStringLiteral("n%1@a.zz").arg(rows - 1));
    QCOMPARE(f.processedView()->model()->rowCount(), rows);
    QCOMPARE(f.counterLabel(MainWindow::Counter::EmailsFound)->text(), QString::number(rows));
    // Letting the lister return allows the run to end.
    release->store(true);
    QTRY_VERIFY(!f.isBusy());
}

void RunWhileShownTest::stopInsideABigFileLeavesAStateThatResumeCompletes() {
    const std::string small =
        m_fixture->write(QStringLiteral("small.txt"), "u1@big1.zz lead@a.zz\n").toStdString();
    const std::string big =
        m_fixture->write(QStringLiteral("big.txt"), manyAddresses(1'000'000)).toStdString();
    const SearchState expected = searchedInOneGo({small, big});

    form().session().state().queue = {small, big};
    form().runCommand(ToolbarCommand::Start);
    // Rows of the big file arrive while it is merged: stop there.
    QTRY_VERIFY_WITH_TIMEOUT(form().resultsView()->model()->rowCount() > 2 || !form().isBusy(),
                             60000);
    form().runCommand(ToolbarCommand::Stop);
    QTRY_VERIFY_WITH_TIMEOUT(!form().isBusy(), 10000);

    const SearchState& st = form().session().state();
    const std::vector<std::string> all = items(expected.results);
    const std::vector<std::string> kept = items(st.results);
    // Whatever was kept must be a prefix of what the uninterrupted run finds.
    QVERIFY(kept.size() <= all.size());
    QVERIFY(std::equal(kept.begin(), kept.end(), all.begin()));
    QCOMPARE(form().resultsView()->model()->rowCount(), int(kept.size()));
    if (!st.queue.empty()) {
        // Left inside the file: it stays queued, unrecorded, and the status says so.
        QCOMPARE(std::vector<std::string>(st.queue.begin(), st.queue.end()),
                 std::vector<std::string>{big});
        QCOMPARE(items(st.processed), std::vector<std::string>{small});
        QVERIFY2(form().statusLine()->text().contains(QString::fromStdString(big)),
                 qPrintable(form().statusLine()->text()));
        // st is a reference to the session's state, so the checks below see the state after
        // Resume.
        QVERIFY(runToEnd(form(), ToolbarCommand::Resume));
    }
    // Stopped and resumed, or finished before the stop, the lists must match the one-go run.
    QCOMPARE(items(st.results), all);
    QCOMPARE(items(st.processed), items(expected.processed));
    QCOMPARE(form().counterLabel(MainWindow::Counter::QueuedFiles)->text(), QStringLiteral("0"));
}

void RunWhileShownTest::longEntriesAreShownElided_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("shown");
    // Rows show at most kShownChars characters, and a longer entry gets U+2026 appended. An entry
    // of exactly that length is shown whole.
    const QString cut(EntryListModel::kShownChars, QLatin1Char('a'));
    QTest::newRow("short") << QByteArray("a@b.zz") << QStringLiteral("a@b.zz");
    QTest::newRow("exactly the shown length") << cut.toUtf8() << cut;
    QTest::newRow("5 MB on one line") << QByteArray(5 * 1024 * 1024, 'a') << cut + QChar(0x2026);
    // Each ü takes two bytes in UTF-8, so the cut counts characters, not bytes.
    const QString umlauts(EntryListModel::kShownChars, QChar(0xFC));
    QTest::newRow("two-byte characters are not split")
        << (umlauts + QStringLiteral("tail")).toUtf8() << umlauts + QChar(0x2026);
}

void RunWhileShownTest::longEntriesAreShownElided() {
    QFETCH(QByteArray, entry);
    QFETCH(QString, shown);
    form().session().state().results.append(entry.toStdString());
    QVERIFY(runToEnd(form(), ToolbarCommand::SortResults)); // reloads the view from the list
    // The tester checks the model's consistency for as long as it lives, which covers the reads
    // below.
    QAbstractItemModelTester tester(form().resultsView()->model());
    const QModelIndex row = form().resultsView()->model()->index(0, 0);
    QCOMPARE(row.data().toString(), shown);
    // The tooltip carries the same elided text, not the whole entry.
    QCOMPARE(row.data(Qt::ToolTipRole).toString(), shown);
    // Painting measures only what is shown.
    QVERIFY(!form().resultsView()->grab().isNull());
}

QTEST_MAIN(RunWhileShownTest)
#include "RunWhileShownTest.moc"
