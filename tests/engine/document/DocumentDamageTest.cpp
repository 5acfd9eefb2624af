// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContainerFixtures.h"
#include "DocumentReadHelpers.h"
#include "ProgramRunner.h"
#include "TempTree.h"
#include "decode/TextSink.h"
#include "document/ArchiveText.h"
#include "document/PdfText.h"
#include "text/InputFile.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kel::document {
namespace {

using test::noise;
using test::readDocument;

std::string cut(std::string bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

struct Damaged {
    const char* what;
    const char* name;
    std::string bytes;
    std::vector<std::string> kept; // found in the text read before the damage
    bool readable;                 // false: nothing of it could be read
};

std::vector<Damaged> damagedFiles() {
    const std::string tail = noise(40000);
    const std::string zip = kel::test::zipOf({{"a.txt", "first@zip.example\n"}, {"b.txt", tail}});
    const std::string tarGz =
        kel::test::tarGzOf({{"a.txt", "first@tar.example\n"}, {"b.txt", noise(400000)}});
    const std::string gz = kel::test::gzOf("early@gz.example\n" + noise(400000));
    const std::string docx = kel::test::docxOf({"cut@docx.example " + tail});
    return {
        {"zip cut inside its second member",
         "mail.zip",
         cut(zip, zip.size() / 2),
         {"first@zip.example"},
         true},
        {"tar.gz cut inside its second member",
         "mail.tar.gz",
         cut(tarGz, tarGz.size() * 3 / 4),
         {"first@tar.example"},
         true},
        {"gz cut short", "notes.txt.gz", cut(gz, gz.size() / 2), {"early@gz.example"}, true},
        {"docx cut short", "letter.docx", cut(docx, docx.size() / 2), {}, true},
        {"zip member that is a damaged PDF",
         "files.zip",
         kel::test::zipOf({{"a.txt", "first@zip.example"}, {"b.pdf", "%PDF-1.4\nnothing"}}),
         {"first@zip.example"},
         true},
        {"PDF whose second page is broken",
         "two.pdf",
         kel::test::damagedPdf({"kept@pdf.example", "lost@pdf.example"}, "", {1}),
         {"kept@pdf.example"},
         true},
        {"PDF whose every page is broken",
         "none.pdf",
         kel::test::damagedPdf({"lost@pdf.example", "lost2@pdf.example"}, "", {0, 1}),
         {},
         false},
        {"PDF declaring 2^31 pages",
         "huge.pdf",
         kel::test::damagedPdf({"lost@pdf.example"}, "2147483648", {}),
         {},
         false},
        {"PDF declaring more pages than it has",
         "more.pdf",
         kel::test::damagedPdf({"kept@pdf.example"}, "3", {}),
         {"kept@pdf.example"},
         true},
    };
}

// What was read before the damage is kept, and the damage is told: the
// file is damaged (read in part, with a note) or unreadable (with why).
TEST(DocumentDamage, IsToldAndWhatCameBeforeIsKept) {
    for (const Damaged& d : damagedFiles()) {
        const auto got = readDocument(d.name, d.bytes);
        EXPECT_EQ(got.read.readable, d.readable) << d.what << ": " << got.read.error;
        if (d.readable) {
            EXPECT_TRUE(got.read.damaged) << d.what;
            ASSERT_FALSE(got.read.notes.empty()) << d.what;
            EXPECT_NE(got.read.notes.back().find("damaged"), std::string::npos)
                << d.what << ": " << got.read.notes.back();
        } else {
            EXPECT_NE(got.read.error.find("damaged"), std::string::npos)
                << d.what << ": " << got.read.error;
        }
        for (const std::string& address : d.kept)
            EXPECT_NE(got.text.find(address), std::string::npos) << d.what << "\n" << got.text;
        EXPECT_EQ(got.text.find("lost"), std::string::npos) << d.what;
    }
}

// Limits and locks are notes, not damage; nor is the early end of an
// archive inside a member that a limit cut short.
TEST(DocumentDamage, NotesThatAreNoDamage) {
    ReadLimits shallow;
    shallow.depth = 1;
    ReadLimits small;
    small.memberBytes = 64 << 10;
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
        ReadLimits limits;
    } cases[] = {
        {"nested deeper than the limit", "outer.zip",
         kel::test::zipOf({{"inner.zip", kel::test::zipOf({{"a.txt", "a@b.example"}})}}), shallow},
        {"a tar cut at the member size", "outer.zip",
         kel::test::zipOf({{"inner.tar", kel::test::tarOf({{"a.txt", "first@inner.example"},
                                                           {"b.txt", noise(200000)}})}}),
         small},
        {"a locked PDF in a zip",
         "files.zip",
         kel::test::zipOf({{"l.pdf", kel::test::lockedPdf()}}),
         {}},
    };
    for (const auto& c : cases) {
        const auto got = readDocument(c.name, c.bytes, c.limits);
        EXPECT_TRUE(got.read.readable) << c.what;
        EXPECT_FALSE(got.read.damaged) << c.what;
        EXPECT_FALSE(got.read.notes.empty()) << c.what;
    }
    const auto whole =
        readDocument("two.pdf", kel::test::pdfOf({"a@pdf.example", "b@pdf.example"}));
    EXPECT_TRUE(whole.read.readable);
    EXPECT_FALSE(whole.read.damaged);
    EXPECT_TRUE(whole.read.notes.empty());
}

// Every copy of each member's CRC-32 (local header, data descriptor, central
// directory) made wrong.
std::string withWrongChecksums(std::string zip) {
    const auto flip = [&zip](std::string_view signature, std::size_t crcAt) {
        for (std::size_t at = zip.find(signature); at != std::string::npos;
             at = zip.find(signature, at + 1))
            zip[at + crcAt] = static_cast<char>(zip[at + crcAt] ^ 0x5A);
    };
    flip(std::string_view("PK\x03\x04", 4), 14);
    flip(std::string_view("PK\x07\x08", 4), 4);
    flip(std::string_view("PK\x01\x02", 4), 16);
    return zip;
}

// Members are not held to their checksums: inflating finds what damage
// matters to the text, and a wrong checksum alone takes nothing away.
TEST(DocumentDamage, AWrongChecksumAloneIsNoDamage) {
    const std::string tail = noise(40000);
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
        std::vector<std::string> found;
    } cases[] = {
        {"zip",
         "mail.zip",
         withWrongChecksums(kel::test::zipOf(
             {{"a.txt", "first@zip.example\n"}, {"b.txt", tail + " last@zip.example"}})),
         {"first@zip.example", "last@zip.example"}},
        {"docx",
         "letter.docx",
         withWrongChecksums(kel::test::docxOf({"jo", "@docx.example"})),
         {"jo@docx.example"}},
    };
    for (const auto& c : cases) {
        const auto got = readDocument(c.name, c.bytes);
        EXPECT_TRUE(got.read.readable) << c.what;
        EXPECT_FALSE(got.read.damaged) << c.what;
        EXPECT_TRUE(got.read.notes.empty()) << c.what;
        for (const std::string& address : c.found)
            EXPECT_NE(got.text.find(address), std::string::npos) << c.what << "\n" << got.text;
    }
}

// Sets the flag at the first text it gets and counts what comes after.
class CancelAtFirstText final : public decode::TextSink {
public:
    void write(std::string_view text) override {
        if (cancel.load())
            after += text.size();
        else if (!text.empty())
            cancel = true;
    }
    void end() override {}

    std::atomic<bool> cancel{false};
    std::size_t after = 0;
};

// A stop is seen within a member's blocks and between a PDF's pages, not
// at the end of the member or the document.
TEST(DocumentCancel, StopsWithinAMemberAndBetweenPages) {
    const std::string text = noise(16 << 20);
    const kel::test::TempTree tree;
    {
        const std::string path = tree.write("big.txt.gz", kel::test::gzOf(text));
        InputFile file;
        ASSERT_EQ(file.open(path), InputFile::Open::Ok);
        CancelAtFirstText sink;
        const DocumentRead read = ArchiveText({}, sink, &sink.cancel).read(file, path);
        EXPECT_FALSE(read.readable);
        EXPECT_LT(sink.after, 1U << 20);
    }
    std::vector<std::string> pages(200, "page@pdf.example");
    CancelAtFirstText sink;
    const DocumentRead read = PdfText::fromBytes(kel::test::pdfOf(pages), sink, &sink.cancel);
    EXPECT_FALSE(read.readable);
    EXPECT_LT(sink.after, 2 * std::string("page@pdf.example\n\n").size());
}

// A stopped PDF's pages are freed in the background; a program that ends
// at once must wait for that rather than tear down what the freeing uses.
// The race shows on some runs only, most often under load.
TEST(DocumentCancel, AProgramEndingRightAfterAStopInsideAPdfExitsCleanly) {
    for (int round = 0; round < 8; ++round) {
        const kel::test::CliOutcome run = kel::test::runProgram(KEL_PDF_STOP_DRIVER, {});
        EXPECT_EQ(run.code, 0) << "round " << round << ": " << run.err;
    }
}

} // namespace
} // namespace kel::document
