// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContainerFixtures.h"
#include "MailscanRunner.h"
#include "TempTree.h"

#include <gtest/gtest.h>
#include <sstream>

namespace kel {
namespace {

using test::Members;
using test::TempTree;

test::CliOutcome run(std::vector<std::string> args) {
    return test::runMailscan(std::move(args));
}

// Splits standard output on LF into the addresses it lists. A final LF adds no empty element.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Passed with --ext so that each of these formats goes to its document reader. Without its
// extension in the list, a file is scanned as raw bytes, as ReadersOnlyForListedExtensions shows.
constexpr const char* kDocumentExtensions = "docx,odt,xlsx,pdf,zip,gz";

// unreadable means the run must exit 2 and report one unreadable file. note is searched for on
// standard error; its default empty string is found in any text, so it adds no demand.
struct Fixture {
    const char* name;
    std::string file;
    std::string bytes;
    std::vector<std::string> found; // in order; empty for an unreadable file
    bool unreadable = false;
    std::string note = {}; // what standard error must mention
};

std::string odt() {
    const std::string content =
        "<?xml version=\"1.0\"?><office:document-content xmlns:office=\"o\" xmlns:text=\"t\">"
        "<office:body><office:text><text:h>Contacts</text:h>"
        "<text:p>Write to <text:span text:style-name=\"T1\">o</text:span>dt@<text:span>odt."
        "example</text:span> or <text:a xlink:href=\"mailto:link%40odt.example\">here</text:a>"
        "</text:p><text:p>first@odt.example</text:p><text:p>second line</text:p>"
        "</office:text></office:body></office:document-content>";
    return test::zipOf(
        {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", content}});
}

std::string xlsx() {
    const std::string strings =
        "<?xml version=\"1.0\"?><sst count=\"3\"><si><t>one@xlsx.example</t></si>"
        "<si><t>two@xlsx.example</t></si>"
        "<si><r><t>thr</t></r><r><rPr><b/></rPr><t>ee@xlsx.example</t></r></si></sst>";
    const std::string sheet =
        "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v>"
        "</c><c r=\"B1\" t=\"inlineStr\"><is><t>four@xlsx.example</t></is></c><c r=\"C1\">"
        "<v>42</v></c></row></sheetData></worksheet>";
    return test::zipOf({{"xl/sharedStrings.xml", strings}, {"xl/worksheets/sheet1.xml", sheet}});
}

// Four zips, each inside the last. The outer one holds level2, which holds two.txt and level3,
// which holds three.txt and level4. Only two and three are expected; four.txt, one zip deeper, is
// left out with a "nested deeper than 3" note.
std::string nested() {
    const std::string level4 = test::zipOf({{"four.txt", "four@nest.example"}});
    const std::string level3 =
        test::zipOf({{"three.txt", "three@nest.example"}, {"level4.zip", level4}});
    const std::string level2 =
        test::zipOf({{"two.txt", "two@nest.example"}, {"level3.zip", level3}});
    return test::zipOf({{"level2.zip", level2}});
}

// Keeps the first half of the bytes, rounded down, so the archive loses its end.
std::string cutShort(std::string bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// Text that deflate cannot shrink much, so that a cut falls inside it.
const std::string kNoise = [] {
    std::string text;
    // A fixed linear congruential sequence gives the same 20000 lowercase letters on every run.
    // Each letter is taken from bits 16 and up of the state, modulo 26.
    for (unsigned state = 1; text.size() < 20000;) {
        state = state * 1103515245u + 12345u;
        text.push_back(static_cast<char>('a' + (state >> 16) % 26));
    }
    return text;
}();

std::vector<Fixture> fixtures() {
    const std::string message = "From: a@b.example\r\nContent-Transfer-Encoding: quoted-printable"
                                "\r\n\r\nwrite to tar=40two.example\r\n";
    return {
        {"docx, an address split over runs",
         "letter.docx",
         test::docxOf({"Mail jo", "hn.smith@", "docx.example", " or x", "&#64;ref.docx.example"}),
         {"john.smith@docx.example", "x@ref.docx.example"}},
        {"odt, spans, a mailto link and separate paragraphs",
         "contacts.odt",
         odt(),
         {"odt@odt.example", "link@odt.example", "first@odt.example"}},
        {"xlsx, shared strings, rich text and an inline string",
         "book.xlsx",
         xlsx(),
         {"one@xlsx.example", "two@xlsx.example", "three@xlsx.example", "four@xlsx.example"}},
        {"zip with a text file and a nested gz",
         "mail.zip",
         test::zipOf({{"notes.txt", "plain@zip.example"},
                      {"old/deep.txt.gz", test::gzOf("deep@gz.example\n")}}),
         {"plain@zip.example", "deep@gz.example"}},
        {"tar.gz, a member through the message decoder",
         "backup.tar.gz",
         test::tarGzOf({{"a.txt", "tar@one.example"}, {"b.eml", message}}),
         {"tar@one.example", "a@b.example", "tar@two.example"}},
        {"containers opened to the third level",
         "nest.zip",
         nested(),
         {"two@nest.example", "three@nest.example"},
         false,
         "nested deeper than 3"},
        {"text PDF, pages in order",
         "letter.pdf",
         test::pdfOf({"Contact pdf.writer@pdf.example today", "page2@pdf.example"}),
         {"pdf.writer@pdf.example", "page2@pdf.example"}},
        {"PDF locked by a password", "locked.pdf", test::lockedPdf(), {}, true},
        {"damaged PDF", "damaged.pdf", "%PDF-1.4\nnot@really.example\n", {}, true, "damaged"},
        {"PDF declaring 2^31 pages",
         "huge.pdf",
         test::damagedPdf({"lost@pdf.example"}, "2147483648", {}),
         {},
         true,
         "huge.pdf: damaged, no page could be read"},
        {"PDF with a broken page: the pages before it kept",
         "broken.pdf",
         test::damagedPdf({"kept@pdf.example", "lost@pdf.example"}, "", {1}),
         {"kept@pdf.example"},
         true,
         "broken.pdf: damaged, 1 of 2 pages could not be read"},
        {"zip cut short: the members before the cut kept",
         "cut.zip",
         cutShort(test::zipOf({{"a.txt", "first@zip.example"}, {"b.txt", kNoise}})),
         {"first@zip.example"},
         true,
         "cut.zip: cut.zip/b.txt: damaged"},
        {"docx cut short",
         "cut.docx",
         cutShort(test::docxOf({"Mail jo", "hn.smith@", "docx.example"})),
         {},
         true,
         "damaged"},
        {"gz whose text begins with zeros: one stream, not an empty tar",
         "zeros.txt.gz",
         test::gzOf(std::string(1024, '\0') + "zero@gz.example\n"),
         {"zero@gz.example"}},
        {"zip bomb",
         "bomb.zip",
         test::zipOf({{"zeros.txt", std::string(64 << 20, '\0') + " lost@bomb.example"},
                      {"after.txt", "after@bomb.example"}}),
         {"after@bomb.example"},
         false,
         "zeros.txt: stopped, compression ratio above 1000:1"},
    };
}

// An unreadable fixture must give exit 2 and "Unreadable files: 1"; any other fixture must give
// exit 0 and 0. In both cases the found lines must match.
TEST(DocumentFiles, EachFixtureGivesItsAddressesOrIsUnreadable) {
    TempTree tree;
    for (const Fixture& f : fixtures()) {
        const std::string file = tree.write(f.file, f.bytes);
        const test::CliOutcome o = run({"--threads", "1", "--ext", kDocumentExtensions, file});
        EXPECT_EQ(o.code, f.unreadable ? 2 : 0) << f.name << "\n" << o.err;
        EXPECT_EQ(linesOf(o.out), f.found) << f.name;
        EXPECT_NE(o.err.find(f.unreadable ? "Unreadable files: 1" : "Unreadable files: 0"),
                  std::string::npos)
            << f.name << "\n"
            << o.err;
        EXPECT_NE(o.err.find(f.note), std::string::npos) << f.name << "\n" << o.err;
    }
}

// Without their extension in the list, documents are scanned as they stand,
// as every other file: the compressed text yields nothing.
TEST(DocumentFiles, ReadersOnlyForListedExtensions) {
    TempTree tree;
    const std::string docx = tree.write("letter.docx", test::docxOf({"jo", "@docx.example"}));
    // The docx is read as a document only when docx or "*" is among the extensions. With only txt,
    // the zip's compressed bytes yield no address.
    EXPECT_EQ(run({"-q", "--ext", "docx", docx}).out, "jo@docx.example\n");
    EXPECT_EQ(run({"-q", "--ext", "txt", docx}).out, "");
    EXPECT_EQ(run({"-q", "--ext", "*", docx}).out, "jo@docx.example\n");
}

TEST(DocumentFiles, StarReadsFilesWithoutExtension) {
    TempTree tree;
    tree.write("mail/Inbox", "From someone Thu Jan  1 00:00:00 2026\nFrom: in@box.example\n"
                             "Content-Transfer-Encoding: quoted-printable\n\n"
                             "body=40box.example\n");
    tree.write("mail/notes", "plain@notes.example\n");
    const std::string folder = tree.path("mail");
    EXPECT_EQ(
        linesOf(run({"-q", "--ext", "*", folder}).out),
        (std::vector<std::string>{"in@box.example", "body@box.example", "plain@notes.example"}));
    EXPECT_EQ(run({"-q", folder}).out, "");
}

class Reports : public ::testing::Test {
protected:
    void SetUp() override {
        tree.write("a.txt", "x@a.example y@b.example X@a.example\n");
        tree.write("q,\"uote.txt", "w@b.example v@b.example\n");
        tree.write("sub/c.txt", "x@a.example z@a.example\n");
    }
    std::string root() const { return tree.root().string(); }
    TempTree tree;
};

TEST_F(Reports, CsvGivesCountAndFirstFile) {
    const test::CliOutcome o = run({"-q", "--format", "csv", root()});
    EXPECT_EQ(o.code, 0);
    // Rows follow first appearance in the walk and end with CRLF. The quoted file name is wrapped
    // in quotes, and its own quote is doubled.
    EXPECT_EQ(o.out, "address,count,first_file\r\n"
                     "x@a.example,3," +
                         root() +
                         "/a.txt\r\n"
                         "y@b.example,1," +
                         root() +
                         "/a.txt\r\n"
                         "w@b.example,1,\"" +
                         root() +
                         "/q,\"\"uote.txt\"\r\n"
                         "v@b.example,1,\"" +
                         root() +
                         "/q,\"\"uote.txt\"\r\n"
                         "z@a.example,1," +
                         root() + "/sub/c.txt\r\n");
}

// --sort orders the rows by address, here with the joined --format=csv spelling, and the CSV goes
// to the -o file.
TEST_F(Reports, CsvSortedAndToAFile) {
    const std::string out = tree.path("out.csv");
    ASSERT_EQ(run({"-q", "--sort", "--format=csv", "--ext", "txt", "-o", out, root()}).code, 0);
    EXPECT_EQ(TempTree::read(out), "address,count,first_file\r\n"
                                   "v@b.example,1,\"" +
                                       root() +
                                       "/q,\"\"uote.txt\"\r\n"
                                       "w@b.example,1,\"" +
                                       root() +
                                       "/q,\"\"uote.txt\"\r\n"
                                       "x@a.example,3," +
                                       root() +
                                       "/a.txt\r\n"
                                       "y@b.example,1," +
                                       root() +
                                       "/a.txt\r\n"
                                       "z@a.example,1," +
                                       root() + "/sub/c.txt\r\n");
}

TEST_F(Reports, DomainsLargestFirst) {
    EXPECT_EQ(run({"-q", "--domains", root()}).out, "3 b.example\n2 a.example\n");
    tree.write("d.txt", "u@b.example\n");
    EXPECT_EQ(run({"-q", "--domains", "--format", "csv", root()}).out,
              "domain,addresses\r\nb.example,4\r\na.example,2\r\n");
}

// An unknown --format value is a usage error with exit 2.
TEST(DocumentFiles, UnknownFormatIsAUsageError) {
    const test::CliOutcome o = run({"--format", "xml", "/"});
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("--format takes text or csv"), std::string::npos);
}

} // namespace
} // namespace kel
