// SPDX-License-Identifier: GPL-3.0-or-later
// What a file yields once its decoders have read it: the addresses people
// have, and none of the look-alikes around them (message identifiers in mail
// headers, script escapes glued to a name).
#include "TempTree.h"
#include "scan/FileScan.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kel {
namespace {

// One precision case: the bytes are written under the file name, whose extension (.eml, .mbox,
// .json, .js, .html or .txt) is what the case is about. The finds must equal wanted exactly and in
// order. Each unwanted look-alike is also checked on its own, so a failure names the identifier
// that leaked.
struct Case {
    const char* name;
    std::string file;
    std::string bytes;
    std::vector<std::string> wanted; // all that is found, in order
    std::vector<std::string> unwanted;
};

// Builds a References field at least 70 KiB long, far longer than a header field that can be held.
// Each continuation line starts with a space, so it folds into the same field, and holds an
// identifier numbered by the field's length before it. The first line makes the field 11 bytes
// long, so the first identifier is numbered 11; that is the one the long-field case lists as
// unwanted. The final line feed lets the next field start on a line of its own.
const std::string kLongReferences = [] {
    std::string field = "References:";
    // The loop stops at the first size of at least 70 * 1024 bytes, so the field ends just past
    // that bound.
    while (field.size() < 70 * 1024)
        field += " <" + std::to_string(field.size()) + ".ref@relay.example>\n";
    return field;
}();

// Identifiers sit in Message-ID, References, Content-ID and similar fields, and in the id clause
// of Received. The addresses beside them must survive: HELO, for and envelope-from in Received,
// and senders and recipients of parts, forwarded messages and reports. The unwanted texts are
// lower case because finds are lowered; for example the Received id written in upper case is
// listed in lower case. Text after the blank line is body, so an identifier quoted there counts as
// an address.
const std::vector<Case> kMailCases = {
    {"identifier fields of a message",
     "m.eml",
     "From: Ann <ann@mail.example>\nTo: bob@mail.example\n"
     "Message-ID: <20592.1022586929.10@relay.example>\nIn-Reply-To: <irt@relay.example>\n"
     "References: <r1@relay.example>\n <r2@relay.example>\nResent-Message-Id: <rs@relay.example>\n"
     "X-Original-Message-ID: <xo@relay.example>\nContent-ID: <cid@relay.example>\n"
     "X-Attachment-Id: att@relay.example\nSupersedes: <old@relay.example>\n"
     "Reply-To: cy@mail.example\n\nBody dee@mail.example\n",
     {"ann@mail.example", "bob@mail.example", "cy@mail.example", "dee@mail.example"},
     {"20592.1022586929.10@relay.example", "irt@relay.example", "r1@relay.example",
      "r2@relay.example", "rs@relay.example", "xo@relay.example", "cid@relay.example",
      "att@relay.example", "old@relay.example"}},
    {"Received loses its id clause only",
     "m.eml",
     "Received: from a.example by cougar.noc.ucla.example with ESMTP id "
     "<0GK500B01D0B8X@cougar.noc.ucla.example>\n\tfor <eve@mail.example>; Sun, 23 Sep 2001\n"
     "Received: from b.example (HELO jo@helo.example)\n (envelope-from <fay@mail.example>)\n"
     " by c.example (Postfix) id 4F2A@c.example; Mon\n"
     "Received: (qmail 1234 invoked by uid 1000); Mon\nReturn-Path: <gus@mail.example>\n\n",
     {"eve@mail.example", "jo@helo.example", "fay@mail.example", "gus@mail.example"},
     {"0gk500b01d0b8x@cougar.noc.ucla.example", "4f2a@c.example"}},
    {"a message told by its content",
     "notes.txt",
     "Return-Path: <hal@mail.example>\nMessage-ID: <q.1@relay.example>\nSubject: s\n\nok\n",
     {"hal@mail.example"},
     {"q.1@relay.example"}},
    {"a forwarded message and a part's Content-ID",
     "m.eml",
     "From: ivy@mail.example\nContent-Type: multipart/mixed; boundary=\"b\"\n\n--b\n"
     "Content-Type: text/plain\nContent-ID: <p1@relay.example>\n\nsee jan@mail.example\n--b\n"
     "Content-Type: message/rfc822\n\nFrom: kim@mail.example\nMessage-ID: <fw@relay.example>\n\n"
     "forwarded lee@mail.example\n--b--\n",
     {"ivy@mail.example", "jan@mail.example", "kim@mail.example", "lee@mail.example"},
     {"p1@relay.example", "fw@relay.example"}},
    {"each message of an mbox",
     "box.mbox",
     "From mo@mail.example Mon Jan  1 00:00:00 2001\nFrom: mo@mail.example\n"
     "Message-ID: <m1@relay.example>\n\none\n\n"
     "From ned@mail.example Tue Jan  2 00:00:00 2001\nFrom: ned@mail.example\n"
     "Message-Id: <m2@relay.example>\nIn-Reply-To: <m1@relay.example>\n\ntwo\n",
     {"mo@mail.example", "ned@mail.example"},
     {"m1@relay.example", "m2@relay.example"}},
    {"delivery report, external body, returned header",
     "m.eml",
     "From: postmaster@mail.example\nContent-Type: multipart/report; boundary=b\n\n--b\n"
     "Content-Type: message/delivery-status\n\nReporting-MTA: dns; relay.example\n"
     "Original-Envelope-Id: env@relay.example\n\nFinal-Recipient: rfc822;oz@mail.example\n"
     "--b\nContent-Type: message/external-body; access-type=mail-server;\n"
     "\tserver=\"pat@server.example\"\n\nContent-ID: <ext@relay.example>\n\nget it\n--b\n"
     "Content-Type: text/rfc822-headers\n\nFrom: wes@mail.example\nMessage-ID: "
     "<ret@relay.example>\n"
     "--b--\n",
     {"postmaster@mail.example", "oz@mail.example", "pat@server.example", "wes@mail.example"},
     {"env@relay.example", "ext@relay.example", "ret@relay.example"}},
    {"identifiers written in a body are text",
     "m.eml",
     "From: quin@mail.example\n\n> Message-ID: <quoted@relay.example>\n",
     {"quin@mail.example", "quoted@relay.example"},
     {}},
    {"an identifier field too long to hold",
     "m.eml",
     "From: rob@mail.example\n" + kLongReferences + "To: sal@mail.example\n\n",
     {"rob@mail.example", "sal@mail.example"},
     {"11.ref@relay.example"}},
};

const std::vector<Case> kScriptCases = {
    {"JSON file",
     "data.json",
     R"({"a":"grant\ncloud-storage-analytics@google.com","b":"\u003ejo@example.com",)"
     R"("c":"kim\u0040site.example","d":"https:\/\/x\/lee@site.example","e":"\\u0040x.example"})",
     {"cloud-storage-analytics@google.com", "jo@example.com", "kim@site.example",
      "lee@site.example"},
     {"ncloud-storage-analytics@google.com", "u003ejo@example.com"}},
    {"JavaScript file",
     "app.js",
     "var s = 'mo\\x40site.example', t = \"\\tned@site.example\\r\\noz@site.example\";\n",
     {"mo@site.example", "ned@site.example", "oz@site.example"},
     {"tned@site.example", "noz@site.example"}},
    {"script element of a page, not its text",
     "page.html",
     "<p>path C:\\new\\nrob@site.example</p><SCRIPT type=\"application/ld+json\">"
     "{\"email\":\"\\nsal\\u0040site.example\"}</script><p>\\u0040 tom@site.example</p>\n",
     {"nrob@site.example", "sal@site.example", "tom@site.example"},
     {"nsal@site.example"}},
    {"a mail part of JSON type",
     "m.eml",
     "From: uma@mail.example\nContent-Type: multipart/mixed; boundary=b\n\n--b\n"
     "Content-Type: application/json\n\n{\"to\":\"\\nvic\\u0040site.example\"}\n--b--\n",
     {"uma@mail.example", "vic@site.example"},
     {"nvic@site.example"}},
};

// Each case is written under a directory named after it. Several cases share a file name such as
// m.eml, and the directory keeps their files apart. Each file is scanned with no filters.
void expectFinds(const std::vector<Case>& cases) {
    test::TempTree tree;
    const ResultFilters noFilters;
    for (const Case& c : cases) {
        const std::string path = tree.write(c.name + std::string("/") + c.file, c.bytes);
        const FileScanResult r = scanFile(path, noFilters);
        std::vector<std::string> found;
        for (const FindList::Find& f : r.finds.items())
            found.emplace_back(f.text);
        // The comparison is against the whole find list in its order, so an extra find fails here
        // even if it is not listed as unwanted.
        EXPECT_EQ(found, c.wanted) << c.name;
        for (const std::string& u : c.unwanted)
            EXPECT_EQ(std::count(found.begin(), found.end(), u), 0) << c.name << ": " << u;
    }
}

// Runs the mail cases: message, part and mbox identifiers are dropped while the addresses beside
// them are kept.
TEST(Precision, MailIdentifiersAreNoAddresses) {
    expectFinds(kMailCases);
}

// Runs the script cases: JSON, JavaScript, a page's script element and a JSON mail part.
TEST(Precision, ScriptEscapesStandForTheirCharacters) {
    expectFinds(kScriptCases);
}

} // namespace
} // namespace kel
