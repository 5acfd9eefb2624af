// SPDX-License-Identifier: GPL-3.0-or-later
// What a fetched link text may open: web pages and contact mail links, the
// latter stripped of every field a mail client could act on beyond writing.
#include "weblinks/LinkOpener.h"

#include <QTest>

namespace kel {

// Data-driven: each fetched text goes through safeLinkAddress, and the fully encoded result must
// equal the expected text. An empty expected text stands for no address at all.
class LinkOpenerTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnlyWebPagesAndContactMailLinks_data() {
        QTest::addColumn<QString>("fetched");
        QTest::addColumn<QString>("opened"); // empty: nothing is opened
        const auto row = [](const char* name, const char* fetched, const char* opened) {
            QTest::newRow(name) << QString::fromUtf8(fetched) << QString::fromUtf8(opened);
        };
        row("a web page, whitespace trimmed", " https://kelvane.example/buy?x=1#top\r\n",
            "https://kelvane.example/buy?x=1#top");
        row("plain http", "http://kelvane.example/", "http://kelvane.example/");
        row("a mail address", "mailto:sales@kelvane.example", "mailto:sales@kelvane.example");
        row("the contact fields are kept, in order and as encoded",
            "mailto:sales@kelvane.example?subject=Order%20form&cc=a@b.zz&body=x%26y&bcc=c@d.zz",
            "mailto:sales@kelvane.example?subject=Order%20form&cc=a@b.zz&body=x%26y&bcc=c@d.zz");
        // Removing one field keeps the fields after it in their order, here leaving only subject.
        row("an attachment is dropped",
            "mailto:sales@kelvane.example?attach=/home/user/.ssh/id_rsa&subject=Hi",
            "mailto:sales@kelvane.example?subject=Hi");
        // Field names are matched regardless of case and encoding. The upper-case name is kept as
        // written, the encoded one comes out decoded, and both attachment spellings are removed.
        row("field names in any case or encoding",
            "mailto:sales@kelvane.example?SUBJECT=a&%62ody=b&Attachment=c&Attach=d",
            "mailto:sales@kelvane.example?SUBJECT=a&body=b");
        // When every field is removed, the question mark goes too, rather than leaving an empty
        // query.
        row("nothing kept leaves no query",
            "mailto:sales@kelvane.example?attach=/etc/passwd&to=x@y.zz&in-reply-to=z",
            "mailto:sales@kelvane.example");
        row("a fragment is dropped", "mailto:sales@kelvane.example?subject=a#x",
            "mailto:sales@kelvane.example?subject=a");
        // An address that would only become a query after decoding is refused outright instead of
        // being split.
        row("an encoded question mark in the address", "mailto:a@b.zz%3Fattach=/etc/passwd", "");
        row("a mail link without an address", "mailto:?subject=x", "");
        row("a local file", "file:///etc/passwd", "");
        row("a script", "javascript:alert(1)", "");
        row("a web address without a host", "https:///path", "");
        // A text holding more than one line is refused as a whole, not cut at the first line
        // break.
        row("two lines", "https://kelvane.example/\nhttps://other.example/", "");
        row("empty", "", "");
    }
    void opensOnlyWebPagesAndContactMailLinks() {
        QFETCH(QString, fetched);
        QFETCH(QString, opened);
        const std::optional<QUrl> url = safeLinkAddress(fetched);
        // FullyEncoded keeps the percent escapes, so rows compare encoded fields exactly as
        // written.
        QCOMPARE(url ? url->toString(QUrl::FullyEncoded) : QString(), opened);
    }
};

} // namespace kel

QTEST_GUILESS_MAIN(kel::LinkOpenerTest)
#include "LinkOpenerTest.moc"
