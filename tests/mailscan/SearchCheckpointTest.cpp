// SPDX-License-Identifier: GPL-3.0-or-later
// A long search saves the settings file on the way, so that a crash or a
// kill loses little of it: what is on disk then is a state a later start
// resumes from.
#include "MainWindowFixture.h"
#include "files/SettingsFile.h"

#include <QFile>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace kel;
using kel::test::MainWindowFixture;
using kel::test::runToEnd;

class SearchCheckpointTest : public QObject {
    Q_OBJECT

private slots:
    void aLongSearchSavesItsStateOnTheWay();
};

void SearchCheckpointTest::aLongSearchSavesItsStateOnTheWay() {
    MainWindowFixture f;
    const std::string settings = f.settingsPath().toStdString();
    std::atomic<int> listings{0};
    std::string onDisk;
    // The first listing takes long enough for the run to save after the
    // entry before it; the second waits for that save and copies it.
    f.cacheLister = [&](std::string_view, const std::atomic<bool>* cancel,
                        const std::vector<std::string>&) {
        if (++listings == 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return std::vector<std::string>{};
        }
        for (int wait = 0; wait < 1000 && !(cancel != nullptr && cancel->load()); ++wait) {
            if (std::filesystem::exists(settings)) {
                std::ostringstream bytes;
                bytes << std::ifstream(settings, std::ios::binary).rdbuf();
                onDisk = bytes.str();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::vector<std::string>{};
    };
    f.checkpointEvery = std::chrono::milliseconds(0);
    MainWindow& form = f.open();
    QFile::remove(f.settingsPath());
    const std::string a = f.write(QStringLiteral("a.txt"), "a@a.zz").toStdString();
    const std::string b = f.write(QStringLiteral("b.txt"), "b@b.zz").toStdString();
    const std::string cache(kInternetCacheEntry);
    form.session().state().queue = {a, cache, b, cache};
    QVERIFY(runToEnd(form));
    QCOMPARE(listings.load(), 2);

    QVERIFY2(!onDisk.empty(), "nothing was saved while the search ran");
    const SettingsLoad saved = SettingsFile::read(
        f.write(QStringLiteral("saved/mxpl.dll"), QByteArray::fromStdString(onDisk)).toStdString(),
        f.programFolder().toStdString());
    QCOMPARE(saved.outcome, SettingsLoad::Outcome::Loaded);
    QCOMPARE(std::vector<std::string>(saved.state.processed.begin(), saved.state.processed.end()),
             std::vector<std::string>{a});
    QCOMPARE(std::vector<std::string>(saved.state.queue.begin(), saved.state.queue.end()),
             (std::vector<std::string>{cache, b, cache}));
    QCOMPARE(std::vector<std::string>(saved.state.results.begin(), saved.state.results.end()),
             std::vector<std::string>{"a@a.zz"});
}

QTEST_MAIN(SearchCheckpointTest)
#include "SearchCheckpointTest.moc"
