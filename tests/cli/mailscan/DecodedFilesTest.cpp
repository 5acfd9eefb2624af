// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailscanRunner.h"
#include "TempTree.h"

#include <gtest/gtest.h>
#include <sstream>

namespace kel {
namespace {

using test::TempTree;

// Passes the arguments unchanged to test::runMailscan.
test::CliOutcome run(std::vector<std::string> args) {
    return test::runMailscan(std::move(args));
}

// Encodes bytes as MIME base64 for the message fixtures. Each group of up to three bytes becomes
// four characters, with "=" for each byte the last group lacks, so "ab" gives "YWI=". A CRLF
// follows every 76 characters, and one more always ends the text, so empty input gives "\r\n".
std::string base64(std::string_view bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t lineLength = 0;
    // Steps over the input three bytes at a time; the last group may hold one or two.
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The first byte fills bits 16 to 23. Missing second and third bytes stay zero, and the
        // padding covers them.
        unsigned bits = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            bits |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            bits |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[bits >> 18 & 63];
        out += alphabet[bits >> 12 & 63];
        out += i + 1 < bytes.size() ? alphabet[bits >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[bits & 63] : '=';
        // Each pass adds one group of four characters, so the line breaks after 19 groups, at the
        // 76-character MIME line limit.
        if ((lineLength += 4) == 76) {
            out += "\r\n";
            lineLength = 0;
        }
    }
    return out + "\r\n";
}

// Strips trailing CR and LF so that a base64 result fits inside a one-line header encoded word.
std::string oneLine(std::string text) {
    while (text.ends_with('\n') || text.ends_with('\r'))
        text.pop_back();
    return text;
}

// ASCII text as UTF-16, with or without a byte-order mark.
std::string utf16(std::string_view ascii, bool big, bool bom) {
    std::string out;
    // Each ASCII byte is paired with a zero byte, after it for little-endian and before it for
    // big-endian. With bom, the mark for the chosen order comes first.
    if (bom)
        out += big ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) {
        out += big ? '\0' : c;
        out += big ? c : '\0';
    }
    return out;
}

// One file to scan: name labels failures, file is the name it is written under, bytes is its
// content, and found is what standard output must list, one address per line.
struct Fixture {
    const char* name;
    std::string file;
    std::string bytes;
    std::vector<std::string> found; // in order
};

std::vector<Fixture> fixtures() {
    const std::string html =
        "<p>Write to <a href=\"mailto:Sales&#64;Html.zz\">us</a> or jo&commat;html.zz.</p>\r\n";
    return {
        {"quoted-printable soft breaks and =40",
         "qp.eml",
         "From: Ann <ann@sender.zz>\r\nTo: bob@to.zz\r\nSubject: hi\r\nMIME-Version: 1.0\r\n"
         "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
         "quoted-printable\r\n\r\n"
         "Contact sales.department@example.c=\r\nom or write to jo=40qp.zz.\r\n"
         "A long line that wraps in the middle of an address: first.last@soft=\r\nbreak.zz=20\r\n",
         {"ann@sender.zz", "bob@to.zz", "sales.department@example.com", "jo@qp.zz",
          "first.last@softbreak.zz"}},
        {"base64 HTML part",
         "b64.eml",
         "From: a@b64-from.zz\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; "
         "boundary=\"XX\"\r\n\r\n"
         "preamble pre@amble.zz\r\n--XX\r\nContent-Type: text/html; charset=utf-8\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\n" +
             base64(html) + "--XX--\r\nepilogue epi@logue.zz\r\n",
         {"a@b64-from.zz", "pre@amble.zz", "sales@html.zz", "jo@html.zz", "epi@logue.zz"}},
        {"multipart/alternative",
         "alt.eml",
         "From: x@alt.zz\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative;\r\n "
         "boundary=\"=_alt 1\"\r\n\r\n"
         "--=_alt 1\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: "
         "quoted-printable\r\n\r\n"
         "plain=40alt.zz\r\n--=_alt 1\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: "
         "base64\r\n\r\n" +
             base64("<b>html&#x40;alt.zz</b>") + "--=_alt 1--\r\n",
         {"x@alt.zz", "plain@alt.zz", "html@alt.zz"}},
        {"RFC 2047 header",
         "words.eml",
         "From: =?UTF-8?B?" + oneLine(base64("J\xC3\xB6rg <joerg@words.zz>")) +
             "?=\r\nTo: =?iso-8859-1?Q?Ren=E9_?= =?iso-8859-1?Q?ren=40words.zz?=\r\n"
             "Subject: =?UTF-8?Q?write_to_subj=40words.zz?=\r\n\r\nbody@words.zz\r\n",
         {"joerg@words.zz", "ren@words.zz", "subj@words.zz", "body@words.zz"}},
        {"mbox of three messages",
         "inbox.mbox",
         "From first@env.zz Thu Jan  1 00:00:00 2026\nFrom: one@mbox.zz\nSubject: 1\n\nfirst "
         "body\n\n"
         "From second@env.zz Thu Jan  1 00:00:01 2026\nFrom: two@mbox.zz\n"
         "Content-Transfer-Encoding: base64\n\n" +
             base64("second=body@mbox.zz\n") +
             "\nFrom third@env.zz Thu Jan  1 00:00:02 2026\nFrom: three@mbox.zz\n"
             "Content-Transfer-Encoding: quoted-printable\n\nthird=40mbox.zz\n",
         {"first@env.zz", "one@mbox.zz", "second@env.zz", "two@mbox.zz", "body@mbox.zz",
          "third@env.zz", "three@mbox.zz", "third@mbox.zz"}},
        {"mht page",
         "page.mht",
         "From: <Saved by a browser>\r\nSubject: Page\r\nMIME-Version: 1.0\r\n"
         "Content-Type: multipart/related; type=\"text/html\"; "
         "boundary=\"----=_NextPart_000\"\r\n\r\n"
         "------=_NextPart_000\r\nContent-Type: text/html; charset=\"utf-8\"\r\n"
         "Content-Transfer-Encoding: quoted-printable\r\nContent-Location: "
         "https://page.example/\r\n\r\n"
         "<a href=3D\"mailto:info%40mht.zz\">info</a> team&#64;mht.zz web=\r\nmaster@mht.zz\r\n"
         "------=_NextPart_000--\r\n",
         {"info@mht.zz", "team@mht.zz", "webmaster@mht.zz"}},
        {"html references and mailto",
         "refs.html",
         "<p>a&#64;dec.zz b&#x40;hex.zz c&commat;named.zz d&#64;e&period;zz f&#46;g@dot.zz\n"
         "<a href=\"mailto:h%40pct.zz?subject=x\">h</a> <a href='MailTo:i%2Bj%40pct.zz'>i</a>\n"
         "k&amp;l@amp.zz m&#x40;n&#x2E;zz&nbsp;o@plain.zz</p>\n",
         {"a@dec.zz", "b@hex.zz", "c@named.zz", "d@e.zz", "f.g@dot.zz", "h@pct.zz", "i+j@pct.zz",
          "l@amp.zz", "m@n.zz", "o@plain.zz"}},
        {"UTF-16 LE with BOM",
         "le-bom.txt",
         utf16("Name,Mail\r\nJo,Jo@LE-bom.zz\r\n", false, true),
         {"jo@le-bom.zz"}},
        {"UTF-16 LE without BOM",
         "le.txt",
         utf16("Name,Mail\r\nJo,jo@le.zz\r\n", false, false),
         {"jo@le.zz"}},
        {"UTF-16 BE with BOM",
         "be-bom.txt",
         utf16("Name,Mail\r\nJo,jo@be-bom.zz\r\n", true, true),
         {"jo@be-bom.zz"}},
        {"UTF-16 BE without BOM",
         "be.txt",
         utf16("Name,Mail\r\nJo,jo@be.zz\r\n", true, false),
         {"jo@be.zz"}},
        {"UTF-8 with BOM as today", "bom8.txt", "\xEF\xBB\xBFjo@bom8.zz\n", {"jo@bom8.zz"}},
        {"broken message",
         "broken.eml",
         "From: a@broken.zz\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; "
         "boundary=b\r\n\r\n"
         "--b\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             base64("good@b64.zz ") + "not base64: raw@line.zz\r\n" + base64("after@bad.zz") +
             "--b\r\nContent-Transfer-Encoding: x-unknown\r\n\r\nkept=40raw.zz as@is.zz\r\n"
             "--b\r\nSubject: =?utf-8?B?!!!?= =?utf-8?X?w@x.zz?= =?utf-8?Q?ok=40w.zz?=\r\n"
             "Content-Transfer-Encoding: base64\r\n\r\n" +
             base64("cut@short.zz and more").substr(0, 20),
         {"a@broken.zz", "good@b64.zz", "raw@line.zz", "after@bad.zz", "as@is.zz", "w@x.zz",
          "ok@w.zz", "cut@short.zz"}},
        {"broken mbox",
         "broken.mbox",
         "From x@env.zz Thu Jan  1 00:00:00 2026\nFrom: one@bm.zz\nContent-Type: multipart/mixed; "
         "boundary=q\n\n"
         "--q\nContent-Transfer-Encoding: quoted-printable\n\nhalf=40way.zz=\n",
         {"x@env.zz", "one@bm.zz", "half@way.zz"}},
        {"broken web text",
         "broken.htm",
         "a&#xZZ;b@c1.zz d&#;e@c2.zz f&commat g@c3.zz &#99999999999;h@c4.zz mailto:i%4 j@c5.zz "
         "mailto:k%zzl@c6.zz "
         "&unknown;m@c7.zz n&#64",
         {"b@c1.zz", "e@c2.zz", "g@c3.zz", "h@c4.zz", "j@c5.zz", "zzl@c6.zz", "m@c7.zz"}},
        {"broken UTF-16",
         "broken16.txt",
         utf16("one@u16.zz ", false, true) + "\x00\xD8" + utf16(" two@u16.zz x", false, false) +
             "@",
         {"one@u16.zz", "two@u16.zz"}},
    };
}

// Splits on LF only. A final LF adds no empty element, so "a\nb\n" gives two lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each fixture is written and scanned on its own. Standard output must list exactly its found
// addresses, in order, with exit 0.
TEST(DecodedFiles, EachFixtureGivesItsAddressesInOrder) {
    TempTree tree;
    for (const Fixture& f : fixtures()) {
        const std::string file = tree.write(f.file, f.bytes);
        // One thread keeps the work sequential, so the order is that of the file.
        const test::CliOutcome o = run({"-q", "--threads", "1", file});
        EXPECT_EQ(o.code, 0) << f.name;
        EXPECT_EQ(linesOf(o.out), f.found) << f.name;
    }
}

// The whole run's order is that of working the files one at a time.
TEST(DecodedFiles, AFolderOfThemInQueueOrder) {
    TempTree tree;
    std::vector<std::string> expected;
    for (const Fixture& f : fixtures()) {
        tree.write(std::string("d/") + f.file, f.bytes);
    }
    // The "1" pass compares two single-thread runs, which checks that the order repeats at all.
    // The "4" pass checks that four threads still give the single-thread order.
    for (const char* threads : {"1", "4"}) {
        const test::CliOutcome one = run({"-q", "--threads", "1", tree.path("d")});
        const test::CliOutcome many = run({"-q", "--threads", threads, tree.path("d")});
        EXPECT_EQ(many.out, one.out) << threads;
        // A non-empty output keeps the comparison from passing on two empty results.
        EXPECT_FALSE(one.out.empty());
    }
}

} // namespace
} // namespace kel
