// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutWindow.h"
#include "LinkLabel.h"
#include "LinksWindow.h"
#include "LoopbackTextServer.h"
#include "SiftFixture.h"
#include "weblinks/NetworkTextFetcher.h"
#include "xpbutton/XpButton.h"

#include <QApplication>
#include <QLabel>
#include <QNetworkProxy>
#include <QTest>

using namespace kel;
using namespace kel::test;

namespace {

// The real fetcher, telling the test when each answer has come back.
class WatchedFetcher final : public TextFetcher {
public:
    // Answers are recorded before the window's callback runs; since both happen in one call, a
    // rising count means the window has already handled that answer.
    void fetch(const QUrl& url, std::function<void(const QString&)> done) override {
        m_inner.fetch(url, [this, done = std::move(done)](const QString& text) {
            answers.append(text);
            done(text);
        });
    }
    // One entry per finished fetch, an empty string included.
    QStringList answers;

private:
    NetworkTextFetcher m_inner;
};

} // namespace

class InfoWindowsTest : public QObject {
    Q_OBJECT

private:
    // Any name other than "FilterWindow" yields the compare window.
    QWidget* filterWindow(const QString& name) {
        return name == u"FilterWindow"_qs ? static_cast<QWidget*>(&m_sift->filterWindow())
                                          : &m_sift->compareWindow();
    }

    std::unique_ptr<SiftFixture> m_sift;

private slots:
    // Without a proxy, requests to the loopback server go straight to it instead of through any
    // system proxy.
    void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
    void init() {
        m_sift = std::make_unique<SiftFixture>();
        QVERIFY(SiftFixture::showAndWait(m_sift->filterWindow()));
    }
    void cleanup() { m_sift.reset(); }

    // A second click must reuse the same window rather than open another; OK only hides it, and
    // the next click shows the same object again.
    void aboutOpensOnce() {
        SiftFixture::click(m_sift->filterWindow(), QStringLiteral("aboutButton"));
        AboutWindow* about = m_sift->app().loadedAbout();
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        SiftFixture::click(m_sift->filterWindow(), QStringLiteral("aboutButton"));
        QCOMPARE(m_sift->app().loadedAbout(), about);
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Counts top-level widgets by object name, so a second instance would show up even if the
        // app lost its pointer to it.
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget* w) { return w->objectName() == u"AboutWindow"_qs; }),
                 1);
        QTest::mouseClick(about->okButton(), Qt::LeftButton);
        QVERIFY(!about->isVisible());
        SiftFixture::click(m_sift->filterWindow(), QStringLiteral("aboutButton"));
        QVERIFY(about->isVisible());
    }

    void informationWindows_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("About") << u"aboutButton"_qs << u"AboutWindow"_qs;
        QTest::newRow("Help") << u"helpButton"_qs << u"LinksWindow"_qs;
    }
    // Both information windows must stay on top, carry the version title and share the filter
    // window's icon.
    void informationWindows() {
        QFETCH(QString, button);
        QFETCH(QString, window);
        SiftFixture::click(m_sift->filterWindow(), button);
        QWidget* shown = window == u"AboutWindow"_qs
                             ? static_cast<QWidget*>(m_sift->app().loadedAbout())
                             : m_sift->app().loadedLinks();
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QVERIFY(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(shown->windowTitle(), u"Kelsieve 1.58"_qs);
        // Equal cache keys mean the same icon data; the null check below keeps two empty icons
        // from passing as equal.
        QCOMPARE(shown->windowIcon().cacheKey(), m_sift->filterWindow().windowIcon().cacheKey());
        QVERIFY(!shown->windowIcon().isNull());
    }

    void activatingAFilterWindowHidesThem_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("filter window") << u"FilterWindow"_qs;
        QTest::newRow("second filter window") << u"CompareWindow"_qs;
    }
    // The compare window is opened through the app first; both information windows are then opened
    // from the chosen window, and activating it must hide them while the app keeps the same
    // instances.
    void activatingAFilterWindowHidesThem() {
        QFETCH(QString, window);
        QWidget* filter = filterWindow(window);
        if (filter != &m_sift->filterWindow())
            m_sift->app().showCompareWindow();
        QVERIFY(QTest::qWaitForWindowExposed(filter));
        SiftFixture::click(*filter, QStringLiteral("aboutButton"));
        SiftFixture::click(*filter, QStringLiteral("helpButton"));
        AboutWindow* about = m_sift->app().loadedAbout();
        LinksWindow* links = m_sift->app().loadedLinks();
        QVERIFY(QTest::qWaitForWindowActive(links));
        QVERIFY(about->isVisible());

        filter->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(filter));
        QTRY_VERIFY(!about->isVisible() && !links->isVisible());
        QCOMPARE(m_sift->app().loadedAbout(), about);
        QCOMPARE(m_sift->app().loadedLinks(), links);
    }

    void aboutLinkColours_data() {
        QTest::addColumn<int>("hovered");
        QTest::newRow("product page") << 0;
        QTest::newRow("support") << 1;
        QTest::newRow("feedback") << 2;
    }
    // The resting colour must differ from pure blue, or the hover change could not be seen; only
    // the hovered link turns blue, and it must share the hand cursor of the filter window's vendor
    // link.
    void aboutLinkColours() {
        QFETCH(int, hovered);
        m_sift->app().showAbout();
        AboutWindow* about = m_sift->app().loadedAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        const LinkLabel* labels[] = {about->productPageLink(), about->supportLink(),
                                     about->feedbackLink()};
        const QColor resting = about->restingLinkColor();
        QVERIFY(resting != QColor(0, 0, 255));
        for (const LinkLabel* label : labels)
            QCOMPARE(label->textColor(), resting);
        QCOMPARE(labels[hovered]->cursor().shape(),
                 m_sift->filterWindow().vendorLink()->cursor().shape());

        // To the window itself: the filter window may lie above it here.
        QTest::mouseMove(about->windowHandle(),
                         labels[hovered]->mapTo(about, labels[hovered]->rect().center()));
        QTRY_COMPARE(labels[hovered]->textColor(), QColor(0, 0, 255));
        for (int i = 0; i < 3; ++i)
            if (i != hovered)
                QCOMPARE(labels[i]->textColor(), resting);

        // A point just inside the window's bottom-left corner, away from the links, ends the hover
        // so the colour must return to resting.
        QTest::mouseMove(about->windowHandle(), QPoint(2, about->height() - 2));
        QTRY_COMPARE(labels[hovered]->textColor(), resting);
    }

    void aboutLinksOpen_data() {
        // Expected targets come from VendorLinks::defaults(), mail addresses with a mailto: prefix
        // added.
        const VendorLinks links = VendorLinks::defaults();
        QTest::addColumn<int>("label");
        QTest::addColumn<QUrl>("target");
        QTest::newRow("product page") << 0 << links.productPage;
        QTest::newRow("support mail") << 1 << QUrl(u"mailto:"_qs + links.supportMail);
        QTest::newRow("feedback mail") << 2 << QUrl(u"mailto:"_qs + links.feedbackMail);
    }
    void aboutLinksOpen() {
        QFETCH(int, label);
        QFETCH(QUrl, target);
        m_sift->app().showAbout();
        AboutWindow* about = m_sift->app().loadedAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        LinkLabel* labels[] = {about->productPageLink(), about->supportLink(),
                               about->feedbackLink()};
        QTest::mouseClick(labels[label], Qt::LeftButton);
        // opened records every URL handed out; comparing with a one-element vector proves exactly
        // one open per click.
        QCOMPARE(m_sift->opened, std::vector<QUrl>{target});
    }

    void linksButtonsOpen_data() {
        const VendorLinks links = VendorLinks::defaults();
        QTest::addColumn<LinksWindow::Link>("button");
        QTest::addColumn<QUrl>("target");
        QTest::newRow("Kelquest") << LinksWindow::Link::KelquestDownload << links.kelquestDownload;
        QTest::newRow("Kelvane") << LinksWindow::Link::KelvaneDownload << links.kelvaneDownload;
        QTest::newRow("support mail")
            << LinksWindow::Link::SupportMail << QUrl(u"mailto:"_qs + links.supportMail);
    }
    void linksButtonsOpen() {
        QFETCH(LinksWindow::Link, button);
        QFETCH(QUrl, target);
        m_sift->app().showLinks();
        LinksWindow* links = m_sift->app().loadedLinks();
        QVERIFY(QTest::qWaitForWindowExposed(links));
        QTest::mouseClick(links->linkButton(button), Qt::LeftButton);
        QCOMPARE(m_sift->opened, std::vector<QUrl>{target});
    }

    // The labels' text must contain these parts in this order.
    void linksText() {
        const QString text = m_sift->app().links()->descriptionLabel()->text();
        QStringList inOrder{u"Kelsieve 1.58"_qs,
                            u"05/28/2003"_qs,
                            u"Windows 95, 98, Me, XP, NT and 2000"_qs,
                            u"16 MB"_qs,
                            u"100 MHz Pentium"_qs,
                            u"10 MB"_qs,
                            u"duplicate"_qs,
                            u"one address on each line"_qs,
                            u"Kelquest"_qs,
                            u"Kelvane"_qs,
                            u"Word or Excel"_qs,
                            u"directly on the Internet"_qs,
                            u"files of other formats"_qs,
                            u"Technical support"_qs,
                            u"Developer information"_qs,
                            u"Kelvane Software"_qs,
                            u"Home page"_qs};
        qsizetype at = 0;
        for (const QString& part : inOrder) {
            const qsizetype found = text.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part));
            // Each search starts after the previous match: a part found at 40 with length 5 moves
            // the next search to 45, so order and non-overlap are both enforced.
            at = found + part.size();
        }
    }

    // Only a reply that is a single web or mail address is opened, with a trailing CRLF dropped; a
    // file or script address, prose, two addresses, an empty body or a server error must open
    // nothing.
    void homePage_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("web address")
            << QByteArray("200 OK") << QByteArray("https://home.kelvane.example/new/\r\n")
            << QUrl(u"https://home.kelvane.example/new/"_qs);
        QTest::newRow("mail address")
            << QByteArray("200 OK") << QByteArray("mailto:home@kelvane.example")
            << QUrl(u"mailto:home@kelvane.example"_qs);
        QTest::newRow("local file")
            << QByteArray("200 OK") << QByteArray("file:///etc/passwd") << QUrl();
        QTest::newRow("script") << QByteArray("200 OK") << QByteArray("javascript:alert(1)")
                                << QUrl();
        QTest::newRow("words") << QByteArray("200 OK")
                               << QByteArray("Our new home is home.kelvane.example") << QUrl();
        QTest::newRow("two addresses")
            << QByteArray("200 OK") << QByteArray("https://a.example/\nhttps://b.example/")
            << QUrl();
        QTest::newRow("empty text") << QByteArray("200 OK") << QByteArray() << QUrl();
        QTest::newRow("server error") << QByteArray("500 Internal Server Error")
                                      << QByteArray("https://home.kelvane.example/") << QUrl();
    }
    void homePage() {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, body);
        QFETCH(QUrl, opened);
        // The loopback server answers every request with this status line and body.
        LoopbackTextServer server(status, body);
        QVERIFY(server.listening());
        WatchedFetcher fetcher;
        VendorLinks links = VendorLinks::defaults();
        links.homePageDocument = server.url(u"/kelsieve/home.txt"_qs);
        // Replaces the fixture from init with one that uses the watched fetcher and reads the home
        // page address from the loopback server.
        m_sift = std::make_unique<SiftFixture>(&fetcher, links);
        m_sift->app().showLinks();
        LinksWindow* window = m_sift->app().loadedLinks();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QTest::mouseClick(window->linkButton(LinksWindow::Link::HomePage), Qt::LeftButton);
        // The answer count and the server's request count together show that one click makes
        // exactly one fetch.
        QTRY_COMPARE(fetcher.answers.size(), 1);
        QCOMPARE(server.requests(), 1);
        QCOMPARE(m_sift->opened,
                 opened.isEmpty() ? std::vector<QUrl>{} : std::vector<QUrl>{opened});

        // Still usable: the button fetches again.
        QVERIFY(window->isVisible());
        // Whatever the reply, the button must stay enabled and a second click must fetch again.
        QVERIFY(window->linkButton(LinksWindow::Link::HomePage)->isEnabled());
        QTest::mouseClick(window->linkButton(LinksWindow::Link::HomePage), Qt::LeftButton);
        QTRY_COMPARE(fetcher.answers.size(), 2);
        QCOMPARE(server.requests(), 2);
        // The fixture holds the address of the local fetcher, so it is destroyed while the fetcher
        // and server still exist.
        m_sift.reset();
    }

    void homePageWithoutServer() {
        WatchedFetcher fetcher;
        VendorLinks links = VendorLinks::defaults();
        {
            // The server lives only in this block, so its URL points at a port nothing listens on
            // when the button is clicked.
            LoopbackTextServer gone("200 OK", "https://home.kelvane.example/");
            links.homePageDocument = gone.url(u"/home.txt"_qs);
        }
        m_sift = std::make_unique<SiftFixture>(&fetcher, links);
        m_sift->app().showLinks();
        QTest::mouseClick(m_sift->app().loadedLinks()->linkButton(LinksWindow::Link::HomePage),
                          Qt::LeftButton);
        QTRY_COMPARE(fetcher.answers.size(), 1);
        // An unreachable server yields an empty answer; nothing is opened and no message box is
        // raised.
        QCOMPARE(fetcher.answers.first(), QString());
        QVERIFY(m_sift->opened.empty());
        QVERIFY(m_sift->dialogs.messages().isEmpty());
        m_sift.reset();
    }
};

QTEST_MAIN(InfoWindowsTest)
#include "InfoWindowsTest.moc"
