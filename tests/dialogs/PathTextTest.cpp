// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/PathText.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace kel {

class PathTextTest : public QObject {
    Q_OBJECT

private slots:
    void anyBytesComeBack_data();
    void anyBytesComeBack();
};

// The shown column holds what shownPath must give. A null QString means no readable form is
// checked, and only the byte round trip and the well-formedness of the text count.
void PathTextTest::anyBytesComeBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    // mark is U+FFFD. The rows expect one mark for each byte that is not part of valid UTF-8. For
    // example, the overlong C0 AF gives two marks and the four bytes above U+10FFFF give four.
    const QString mark(QChar(0xFFFD));
    QTest::newRow("plain") << QByteArray("/home/a b/list.txt") << u"/home/a b/list.txt"_s;
    QTest::newRow("UTF-8, two to four bytes")
        << QByteArray("/caf\xc3\xa9/\xe6\x97\xa5/\xf0\x9f\x93\xa7")
        << QString::fromUtf8("/caf\xc3\xa9/\xe6\x97\xa5/\xf0\x9f\x93\xa7");
    QTest::newRow("Latin-1") << QByteArray("/tmp/caf\xfc.txt") << u"/tmp/caf"_s + mark + u".txt"_s;
    QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << u"a"_s + mark + u"z"_s;
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xafz") << u"a"_s + mark + mark + u"z"_s;
    // The bytes of U+DC80 itself must not pass for a kept byte.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80") << mark + mark + mark;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << mark + mark + mark + mark;
    QTest::newRow("sequence cut at the end") << QByteArray("x\xe2\x82") << u"x"_s + mark + mark;
    // The byte string holds the values 1 to 255 in order, 255 bytes in all. It mixes ASCII, stray
    // continuation bytes and lead bytes with no valid follow-up.
    QTest::newRow("every byte value") << [] {
        QByteArray all;
        for (int b = 1; b < 256; ++b)
            all.append(char(b));
        return all;
    }() << QString();
}

// Whatever the bytes are, pathText followed by pathBytes must give back the identical std::string.
// Only shownPath is allowed to replace bytes, and its result must still be valid UTF-16.
void PathTextTest::anyBytesComeBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const std::string original = bytes.toStdString();
    const QString text = pathText(original);
    QCOMPARE(pathBytes(text), original);
    if (!shown.isNull())
        QCOMPARE(shownPath(original), shown);
    // What people read is well-formed text; the path's text need not be.
    QVERIFY(shownPath(original).isValidUtf16());
}

} // namespace kel

// No QApplication is created, since the path functions under test need no event loop or widgets.
QTEST_APPLESS_MAIN(kel::PathTextTest)
#include "PathTextTest.moc"
