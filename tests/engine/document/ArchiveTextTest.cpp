// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContainerFixtures.h"
#include "DocumentReadHelpers.h"
#include "base/LowerFileName.h"
#include "decode/DecoderChoice.h"
#include "decode/StringSink.h"

#include <gtest/gtest.h>

namespace kel::document {
namespace {

using kel::test::compressedOf;
using kel::test::zipOf;
using test::readDocument;

// libarchive would take a first block of zeros for an empty tar, and a zip
// signature for a zip: a compressed single file is one stream whatever it
// begins with.
TEST(ArchiveText, ACompressedFileIsOneStreamWhateverItsFirstBytes) {
    // Each filter name is paired with the extension of a file it compresses, so the read name is
    // "notes.txt.<extension>" and the reader sees one compressed text file.
    const struct {
        const char* filter;
        const char* extension;
    } compressions[] = {
        {"gzip", "gz"}, {"bzip2", "bz2"}, {"xz", "xz"}, {"zstd", "zst"}, {"lzma", "lzma"}};
    // These leading bytes could pass for other formats: 1024 zeros, 512 zeros then "ustar", a zip
    // local header signature, and nothing at all, which is plain text alone.
    const std::string starts[] = {std::string(1024, '\0'), std::string(512, '\0') + "ustar",
                                  "PK\x03\x04", ""};
    // Every filter is tried with every start, so there are 5 × 4 = 20 reads.
    for (const auto& c : compressions)
        for (const std::string& start : starts) {
            // The address comes after the start, so finding it shows that the stream was decoded
            // past those first bytes rather than taken for another format.
            const std::string text = start + " kept@stream.example\n";
            const auto got =
                readDocument(std::string("notes.txt.") + c.extension, compressedOf(text, c.filter));
            // The filter and the reader's error are printed, so a failing case names its
            // compression.
            EXPECT_TRUE(got.read.readable) << c.filter << " " << got.read.error;
            EXPECT_NE(got.text.find("kept@stream.example"), std::string::npos)
                << c.filter << ", " << start.size() << " bytes before";
        }
}

TEST(ArchiveText, ATarInsideACompressedFileIsReadByItsMembers) {
    // The first member's zeros fill more than one 512-byte tar block before its address. The
    // second is a mail whose body is quoted-printable, so "=40" becomes "@" only when the member
    // goes through its own decoder.
    const std::string tar =
        kel::test::tarOf({{"zeros.txt", std::string(600, '\0') + "a@tar.example"},
                          {"b.eml", "From: b@tar.example\r\nContent-Transfer-Encoding: "
                                    "quoted-printable\r\n\r\nbody=40tar.example\r\n"}});
    // The same gzip bytes go under a bare ".gz", a ".tar.gz" and a ".tgz" name, so the tar inside
    // must be found whatever the name says.
    for (const char* name : {"backup.gz", "backup.tar.gz", "backup.tgz"}) {
        const auto got = readDocument(name, compressedOf(tar, "gzip"));
        EXPECT_NE(got.text.find("a@tar.example"), std::string::npos) << name;
        // Members, not the tar's bytes: no header, and each through its decoder.
        EXPECT_EQ(got.text.find("ustar"), std::string::npos) << name;
        EXPECT_NE(got.text.find("body@tar.example"), std::string::npos) << name;
    }
}

// Builds UTF-16 little-endian text from ASCII: the byte order mark FF FE, then each byte followed
// by a zero byte. For example, "ab" becomes FF FE 61 00 62 00.
std::string utf16le(std::string_view ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// Gives the text a page yields when read on its own. The decoder is chosen from the name's
// extension and from the bytes themselves, and this result is what the page must also yield inside
// an archive.
std::string decodedAlone(const std::string& name, const std::string& bytes) {
    decode::StringSink sink;
    const auto decoder =
        decode::DecoderChoice::of(LowerFileName(name).extension(), bytes).build(sink);
    // When no decoder is chosen, the bytes stand as their own text.
    if (!decoder)
        return bytes;
    // The whole input goes in one write, and end then lets the decoder pass on what it still
    // holds.
    decoder->write(bytes);
    decoder->end();
    return sink.collected;
}

TEST(ArchiveText, PagesInsideArchivesReadAsPagesAlone) {
    // The cases are a UTF-16 page, an HTML comment holding an address, an XML feed whose "@" is a
    // character reference, and a .txt file that begins like XML.
    const struct {
        const char* name;
        std::string bytes;
        const char* address;
    } pages[] = {
        {"page.html", utf16le("<p>Write to <b>wide@page.example</b></p>"), "wide@page.example"},
        {"old.htm", "<html><!-- hidden@comment.example --><p>x</p></html>",
         "hidden@comment.example"},
        {"feed.xml", "<?xml version=\"1.0\"?><feed><a>x&#64;feed.example</a></feed>",
         "x@feed.example"},
        {"notes.txt", "<?xml version=\"1.0\"?>\n<x>plain@notes.example</x>", "plain@notes.example"},
    };
    for (const auto& page : pages) {
        const std::string alone = decodedAlone(page.name, page.bytes);
        // This is an ASSERT: if the page alone does not yield its address, comparing the archive's
        // text with it would prove nothing.
        ASSERT_NE(alone.find(page.address), std::string::npos) << page.name << ": " << alone;
        for (const char* container : {"site.zip", "site.tar.gz"}) {
            // The member sits under "dir/", so a path inside the archive must not change how it is
            // decoded.
            const kel::test::Members members = {{std::string("dir/") + page.name, page.bytes}};
            const std::string bytes = std::string_view(container).ends_with("zip")
                                          ? zipOf(members)
                                          : kel::test::tarGzOf(members);
            // The archive's text must equal the page's text alone plus one trailing line feed, for
            // both the zip and the tar.gz.
            EXPECT_EQ(readDocument(container, bytes).text, alone + "\n")
                << page.name << " in " << container;
        }
    }
}

// Office documents and books keep their markup remover: an address split
// over formatted runs comes out whole, comments and all.
TEST(ArchiveText, OfficeAndBookMarkupLosesItsTags) {
    // A <b> element splits the address into "jo", "hn@" and "book.example", so it is found only if
    // the tags vanish without leaving a separator.
    const std::string chapter =
        "<?xml version=\"1.0\"?><html><body><p>Mail jo<b>hn@</b>book.example</p></body></html>";
    // The mimetype member with "application/epub+zip" marks the zip as an EPUB book.
    const auto book = readDocument(
        "novel.epub", zipOf({{"mimetype", "application/epub+zip"}, {"OEBPS/ch1.xhtml", chapter}}));
    EXPECT_NE(book.text.find("john@book.example"), std::string::npos) << book.text;
    // docxOf puts each piece in a bold run of its own, so "ann" and "@docx.example" join only if
    // the runs of one paragraph are joined.
    const auto letter = readDocument("letter.docx", kel::test::docxOf({"ann", "@docx.example"}));
    EXPECT_NE(letter.text.find("ann@docx.example"), std::string::npos) << letter.text;
}

} // namespace
} // namespace kel::document
