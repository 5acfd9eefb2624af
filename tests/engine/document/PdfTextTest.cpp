// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/PdfText.h"

#include "ContainerFixtures.h"
#include "decode/StringSink.h"

#include <gtest/gtest.h>

namespace kel::document {
namespace {

using kel::test::linesAt;
using kel::test::pdfOfContents;

// Reads with no cancel flag and returns everything the sink collected; an unreadable read fails
// the calling test without stopping it and prints read.error, while whatever text was collected is
// still returned.
std::string textOf(const std::string& pdf) {
    decode::StringSink sink;
    const DocumentRead read = PdfText::fromBytes(pdf, sink, nullptr);
    EXPECT_TRUE(read.readable) << read.error;
    return sink.collected;
}

// As pdftotext gives it by default: a column after the other, not the
// lines of both side by side.
TEST(PdfText, ColumnsComeInReadingOrder) {
    const std::string text =
        textOf(pdfOfContents({linesAt(72, {"left1@col.example", "left2@col.example"}) + " " +
                              linesAt(340, {"right1@col.example", "right2@col.example"})}));
    // Only the relative order of the two finds matters: the second left line before the first
    // right line means the whole left column came out before the right one begins.
    const std::size_t left2 = text.find("left2@col.example");
    const std::size_t right1 = text.find("right1@col.example");
    // Both finds are asserted first, since npos compares greater than any position and would make
    // the order check meaningless.
    ASSERT_NE(left2, std::string::npos) << text;
    ASSERT_NE(right1, std::string::npos) << text;
    EXPECT_LT(left2, right1) << text;
}

TEST(PdfText, AnAddressHyphenatedAtALineEndComesOutWhole) {
    const std::string text = textOf(pdfOfContents(
        {linesAt(72, {"Write to fre-", "quency@cpan.org or to cmc@de-", "bian.org today"})}));
    // Each address split by a hyphen at a line end must come out with the hyphen and the line
    // break removed, so the two halves join.
    EXPECT_NE(text.find("frequency@cpan.org"), std::string::npos) << text;
    EXPECT_NE(text.find("cmc@debian.org"), std::string::npos) << text;
}

} // namespace
} // namespace kel::document
