// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueueModel.h"
#include "SharedEntryModel.h"
#include "sift/FilterSession.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace kel;

namespace {

// Converts Qt strings to the std::string paths that the queue types take.
std::vector<std::string> paths(const QStringList& names) {
    std::vector<std::string> result;
    for (const QString& name : names)
        result.push_back(name.toStdString());
    return result;
}

// Collects the display texts of column 0 from top to bottom, for comparison with a QStringList.
QStringList rows(const QAbstractItemModel& model) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, 0).data().toString());
    return texts;
}

// The list is shared so that a test can keep appending to it after handing it to a model.
std::shared_ptr<EntryList> listOf(const QStringList& entries) {
    auto list = std::make_shared<EntryList>();
    for (const QString& entry : entries)
        list->append(entry.toStdString());
    return list;
}

} // namespace

class ModelsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the queue before and after syncTo and how many signals of each kind the sync
    // should send. Adjacent removed rows go in one removal ("head taken" drops a and b with one
    // signal), while rows apart need one each ("two apart removed" drops a and c with two). New
    // rows at the end come as one insertion, and a change of order is sent as one reset.
    void queueSync_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("removals");
        QTest::addColumn<int>("insertions");
        QTest::addColumn<int>("resets");
        QTest::newRow("head taken")
            << QStringList{u"a"_qs, u"b"_qs, u"c"_qs} << QStringList{u"c"_qs} << 1 << 0 << 0;
        QTest::newRow("head taken, tail added")
            << QStringList{u"a"_qs, u"b"_qs} << QStringList{u"b"_qs, u"c"_qs, u"d"_qs} << 1 << 1
            << 0;
        QTest::newRow("two apart removed") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}
                                           << QStringList{u"b"_qs, u"d"_qs} << 2 << 0 << 0;
        QTest::newRow("unchanged") << QStringList{u"a"_qs} << QStringList{u"a"_qs} << 0 << 0 << 0;
        QTest::newRow("emptied") << QStringList{u"a"_qs, u"b"_qs} << QStringList{} << 1 << 0 << 0;
        QTest::newRow("order changed")
            << QStringList{u"a"_qs, u"b"_qs} << QStringList{u"b"_qs, u"a"_qs} << 0 << 0 << 1;
    }
    void queueSync() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, removals);
        QFETCH(int, insertions);
        QFETCH(int, resets);
        QueueModel model;
        // The tester checks the model's own consistency on every signal and reports failures
        // through QtTest.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first fill happens before the spies exist, so only the signals sent by syncTo are
        // counted.
        model.apply({QueueChange::Kind::Add, paths(before), 0});
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.syncTo(paths(after));
        QCOMPARE(rows(model), after);
        QCOMPARE(removed.count(), removals);
        QCOMPARE(inserted.count(), insertions);
        QCOMPARE(reset.count(), resets);
        for (const QString& path : after)
            QVERIFY(model.contains(path.toStdString()));
        // Removed paths must also be gone from contains(), not only from the rows.
        for (const QString& path : before)
            QCOMPARE(model.contains(path.toStdString()), after.contains(path));
    }

    // The window's copy and the engine's queue take the same edits alike.
    void queueChangesAgree() {
        // The Add with a twice and the Remove of x, which is not queued, check that duplicates and
        // absent paths are handled alike by the session and the plain vector.
        FilterSession session;
        std::vector<std::string> copy;
        const QueueChange changes[] = {
            {QueueChange::Kind::Add, paths({u"a"_qs, u"b"_qs, u"a"_qs, u"c"_qs}), 1},
            {QueueChange::Kind::Remove, paths({u"b"_qs, u"x"_qs}), 2},
            {QueueChange::Kind::Add, paths({u"b"_qs, u"c"_qs}), 3},
            {QueueChange::Kind::Clear, {}, 4},
            {QueueChange::Kind::Add, paths({u"d"_qs}), 5},
        };
        for (const QueueChange& change : changes) {
            change.applyTo(session);
            change.applyTo(copy);
            QCOMPARE(std::vector<std::string>(session.queue().begin(), session.queue().end()),
                     copy);
        }
    }

    void sharedListGrowsInOneSignal() {
        SharedEntryModel model(SharedEntryModel::Decoding::Text);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto list = listOf({u"a"_qs, u"b"_qs});
        // The second argument is how many entries of the list to show. Growing it from 2 to 5 must
        // arrive as a single rowsInserted covering rows 2 to 4.
        model.show(list, 2);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        list->append("c");
        list->append("d");
        // Bytes that are not UTF-8 are shown as U+FFFD in the Text decoding.
        list->append("\xff@x");
        model.show(list, 5);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(rows(model), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"\ufffd@x"_qs}));
        // A count smaller than the one shown is ignored: show never takes rows away.
        model.show(list, 3); // an older batch
        QCOMPARE(model.rowCount(), 5);
    }

    // A list file with CR line ends only is one line of megabytes: its row
    // shows the first characters and an ellipsis, in both decodings.
    void longLineIsShownElided_data() {
        QTest::addColumn<SharedEntryModel::Decoding>("decoding");
        QTest::newRow("text") << SharedEntryModel::Decoding::Text;
        QTest::newRow("file name") << SharedEntryModel::Decoding::FileName;
    }
    void longLineIsShownElided() {
        QFETCH(SharedEntryModel::Decoding, decoding);
        std::string line;
        // Entries are separated by CR only, so the whole 5 MiB stays one entry. The short second
        // entry checks that the elision touches only the long row.
        for (int i = 0; line.size() < 5 * 1024 * 1024; ++i)
            line += "n" + std::to_string(i) + "@x.org\r";
        auto list = std::make_shared<EntryList>();
        list->append(line);
        list->append("short@x.org");
        SharedEntryModel model(decoding);
        model.show(list, 2);
        const QString shown = model.index(0, 0).data().toString();
        QVERIFY(shown.size() < 1000);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // The shown text without its ellipsis must be a prefix of the real line, and the tooltip
        // must be bounded as well.
        QVERIFY(QString::fromStdString(line).startsWith(shown.chopped(1)));
        QVERIFY(model.index(0, 0).data(Qt::ToolTipRole).toString().size() < 1000);
        QCOMPARE(model.index(1, 0).data().toString(), u"short@x.org"_qs);
    }

    void clearedListTakesLaterEntries() {
        SharedEntryModel model(SharedEntryModel::Decoding::Text);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto list = listOf({u"a"_qs, u"b"_qs});
        // clear sets the base to the list's size at that moment, which is 2 rather than the 1 row
        // shown, so b never appears. c, appended at index 2, becomes row 0 and entry(0).
        model.show(list, 1); // "b" is in the list but not shown yet
        model.clear();
        QVERIFY(model.empty());
        model.show(list, 2);
        QVERIFY(model.empty());
        list->append("c");
        model.show(list, 3);
        QCOMPARE(rows(model), QStringList{u"c"_qs});
        QCOMPARE(model.base(), 2u);
        QCOMPARE(std::string(model.entry(0)), std::string("c"));
    }

    void forgottenListStaysAway() {
        SharedEntryModel model(SharedEntryModel::Decoding::Text);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto old = listOf({u"a"_qs});
        model.show(old, 1);
        // After forget, that list is ignored however much it grows, while a different list is
        // taken. Showing the old one again afterwards changes nothing.
        model.forget();
        old->append("b");
        model.show(old, 2);
        QVERIFY(model.empty());
        auto fresh = listOf({u"x"_qs});
        model.show(fresh, 1);
        QCOMPARE(rows(model), QStringList{u"x"_qs});
        model.show(old, 2);
        QCOMPARE(rows(model), QStringList{u"x"_qs});
    }
};

QTEST_MAIN(ModelsTest)
#include "ModelsTest.moc"
