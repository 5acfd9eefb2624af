// SPDX-License-Identifier: GPL-3.0-or-later
// The link document fetched from a server: its text when it is short, an
// empty text when the server sends more than a link document can be, and
// then the download stops at the cap instead of taking all the server sends.
#include "weblinks/NetworkTextFetcher.h"

#include "LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <sys/resource.h>

namespace kel {
namespace {

constexpr std::size_t kCap = 64 * 1024;

long peakRssKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class NetworkTextFetcherTest : public QObject {
    Q_OBJECT

private slots:
    void fetchesUpToTheCap_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a link") << QByteArray("https://example.com/buy\r\n")
                                << QStringLiteral("https://example.com/buy\r\n");
        QTest::newRow("empty") << QByteArray() << QString();
        const QByteArray full(kCap, 'x');
        QTest::newRow("exactly the cap") << full << QString::fromLatin1(full);
        QTest::newRow("one byte over the cap") << full + 'x' << QString();
        QTest::newRow("far over the cap") << QByteArray(4 * kCap, 'x') << QString();
    }

    void fetchesUpToTheCap() {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        test::LoopbackHttpServer server({{"/link.txt", {"200 OK", {}, body.toStdString()}}});
        QVERIFY(server.listening());
        QCOMPARE(fetch(QString::fromStdString(server.url("/link.txt"))), expected);
    }

    // A server that sends far more than the cap: the process does not take it all in.
    void stopsAtTheCap() {
        constexpr std::size_t kHuge = std::size_t{256} << 20;
        test::LoopbackHttpServer server({{"/endless", {"200 OK", {}, std::string(kHuge, 'y')}}});
        QVERIFY(server.listening());
        const long before = peakRssKiB();
        QCOMPARE(fetch(QString::fromStdString(server.url("/endless"))), QString());
        QVERIFY2(
            peakRssKiB() - before < 64 * 1024,
            qPrintable(QStringLiteral("peak memory grew by %1 KiB").arg(peakRssKiB() - before)));
    }

private:
    static QString fetch(const QString& url) {
        NetworkTextFetcher fetcher;
        QString text = QStringLiteral("not answered");
        bool answered = false;
        fetcher.fetch(QUrl(url), [&](const QString& t) {
            text = t;
            answered = true;
        });
        if (!QTest::qWaitFor([&] { return answered; }, 20000))
            return QStringLiteral("no answer in time");
        return text;
    }
};

} // namespace kel

QTEST_GUILESS_MAIN(kel::NetworkTextFetcherTest)
#include "NetworkTextFetcherTest.moc"
