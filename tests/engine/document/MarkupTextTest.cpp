// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/MarkupText.h"

#include "decode/StringSink.h"

#include <gtest/gtest.h>

namespace kel::document {
namespace {

// Feeds the markup in pieces of the given size, the last one possibly shorter, so tags, quotes and
// comments are cut at every boundary. The sink must see end exactly once.
std::string stripped(std::string_view xml, std::size_t piece) {
    decode::StringSink sink;
    MarkupText markup(sink);
    for (std::size_t i = 0; i < xml.size(); i += piece)
        markup.write(xml.substr(i, piece));
    markup.end();
    EXPECT_EQ(sink.ends, 1);
    return sink.collected;
}

// Separators are line feeds; runs of them are folded here, since only
// where text is joined or set apart matters to the scanner.
std::string folded(std::string text) {
    std::string out;
    // A line feed is kept only after another character, so "a\n\n\nb" becomes "a\nb" and leading
    // line feeds are dropped.
    for (const char c : text)
        if (c != '\n' || (!out.empty() && out.back() != '\n'))
            out += c;
    // Trailing line feeds go too, so the expected texts need none.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

struct MarkupCase {
    const char* name;
    const char* xml;
    const char* text;
};

// Each case pairs markup with its folded text. Runs of one paragraph join. Cells, shared strings
// and breaks are set apart. A link's target attribute follows the paragraph as written, with the
// space or tab before it. Comments, declarations and tag names vanish, CDATA stays as text, and
// character references are left as they are.
const MarkupCase kCases[] = {
    {"word runs",
     "<w:p><w:r><w:t>jo</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>@a.zz</w:t>"
     "</w:r></w:p><w:p><w:r><w:t>next</w:t></w:r></w:p>",
     "jo@a.zz\nnext"},
    {"break inside a paragraph", "<a:p><a:t>a@b.zz</a:t><a:br/><a:t>line</a:t></a:p>",
     "a@b.zz\nline"},
    {"cells apart", "<row><c><v>1@a.zz</v></c><c><v>2</v></c></row>", "1@a.zz\n2"},
    {"shared strings apart", "<sst><si><t>a@b.zz</t></si><si><t>c</t></si></sst>", "a@b.zz\nc"},
    {"link target after the paragraph",
     "<text:p>see <text:a xlink:href=\"mailto:x%40y.zz\">here</text:a> now</text:p>",
     "see here now\n xlink:href=\"mailto:x%40y.zz\""},
    {"quoted >", "<p a=\"1>2\">in</p>", "in"},
    {"comment and declaration", "<?xml version=\"1.0\"?><!-- a@b.zz > --><p>t</p>", "t"},
    {"CDATA is text", "<p><![CDATA[a@<b>.zz]]></p>", "a@<b>.zz"},
    {"references left for the next stage", "<p>a&#64;b.zz</p>", "a&#64;b.zz"},
    {"quotes of both kinds holding >",
     "<w:p><w:r w:a=\"1>2\" w:b='3\"4>5' w:c=\"6\"><w:t>jo</w:t></w:r>"
     "<w:r><w:t>@a.zz</w:t></w:r></w:p>",
     "jo@a.zz"},
    {"break after a tab, with a prefix", "<text:p>a@b.zz<text:line-break\t/>next</text:p>",
     "a@b.zz\nnext"},
    {"paragraph tags with spaces", "<w:p >x@y.zz</w:p\n><w:p>z</w:p>", "x@y.zz\nz"},
    {"link target after a tab", "<w:p><w:hyperlink\tw:tgt=\"mailto:u@v.zz\">go</w:hyperlink></w:p>",
     "go\n\tw:tgt=\"mailto:u@v.zz\""},
    {"@ in a name keeps nothing", "<p><a@b.zz x=\"1\">t</a@b.zz></p>", "t"},
    {"a control byte is no space",
     "<p><w:r\x01"
     "a=\"x@y.zz\"/>t</p>",
     "t"},
    {"link target of an empty element", "<w:p><w:hyperlink w:tgt=\"mailto:u@v.zz\"/>go</w:p>",
     "go\n w:tgt=\"mailto:u@v.zz\""},
    {"empty tags", "<p>a<>b</>c</p>", "abc"},
};

TEST(MarkupText, JoinsRunsOfAParagraphAndSeparatesTheRest) {
    // Each case is fed one byte, seven bytes and 4096 bytes at a time, and the result must not
    // depend on the split.
    for (const auto& c : kCases)
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}})
            EXPECT_EQ(folded(stripped(c.xml, piece)), c.text) << c.name << ", pieces of " << piece;
}

// The same markup deep inside a long text, where its tags are read many
// bytes at a time, and cut across the pieces anywhere.
TEST(MarkupText, ReadsTheSameInsideALongText) {
    for (const auto& c : kCases) {
        std::string xml;
        std::string text;
        for (int i = 0; i < 40; ++i) {
            // Each copy is followed by an empty sep element whose attribute grows by one x, so
            // every copy starts one byte later than in the copy before and its tags fall at new
            // places across pieces.
            xml += std::string(c.xml) + "<sep a=\"" +
                   std::string(static_cast<std::size_t>(i), 'x') + "\"/>";
            // The copies come out one per line, so the sep elements keep them apart.
            text += std::string(i == 0 ? "" : "\n") + c.text;
        }
        // The last size, xml.size(), feeds the whole text at once.
        for (const std::size_t piece :
             {std::size_t{5}, std::size_t{33}, std::size_t{100}, xml.size()})
            EXPECT_EQ(folded(stripped(xml, piece)), text) << c.name << ", pieces of " << piece;
    }
}

// One tag amid the runs of a long paragraph, at every offset within the
// 64 bytes read at a time: a break sets the address apart, any other tag
// vanishes and leaves it whole.
TEST(MarkupText, FindsABreakAnywhereInALongParagraph) {
    // Tags that break must be found in any case, with a trailing space, with several prefixes,
    // after a tab or a control byte. Near names such as line-brea, tabs and bCs must not break,
    // nor a ">" inside quotes, nor a break inside a comment.
    const struct {
        const char* tag;
        bool breaks;
    } tags[] = {
        {"<w:br/>", true},
        {"<w:tab/>", true},
        {"<w:cr/>", true},
        {"<text:s/>", true},
        {"<text:line-break/>", true},
        {"<BR>", true},
        {"<br >", true},
        {"<x:y:tab\t/>", true},
        {"<\x01w:br/>", true},
        {"<w:tbl>", false},
        {"<w:sz w:val=\"22\"/>", false},
        {"<w:bCs/>", false},
        {"<text:line-brea/>", false},
        {"<w:tabs>", false},
        {"<w:b/>", false},
        {"<w:r w:a='1>2'>", false},
        {"<w:r w:a=\"1>2\">", false},
        {"<!-- <w:br/> -->", false},
    };
    // Runs before and after the tag make the paragraph long enough to span several 64-byte reads.
    const std::string run = "<w:r><w:rPr><w:b/></w:rPr><w:t>more</w:t></w:r>";
    for (const auto& t : tags)
        for (std::size_t pad = 0; pad < 70; ++pad) {
            const std::string xml = "<w:p>" + run + "<w:r><w:t>" + std::string(pad, 'x') +
                                    "jo</w:t></w:r>" + t.tag + "<w:r><w:t>@a.zz</w:t></w:r>" + run +
                                    run + run + "</w:p>";
            // The runs join with no separator, so the only line feed possible is the one the tag
            // makes.
            const std::string text = "more" + std::string(pad, 'x') + "jo" +
                                     (t.breaks ? "\n" : "") + "@a.zzmoremoremore";
            // The whole paragraph is fed in one piece, so the tag's offset within each read is set
            // by pad alone.
            EXPECT_EQ(folded(stripped(xml, xml.size())), text) << t.tag << " after " << pad;
        }
}

TEST(MarkupText, LongTagsAndCommentsStayBounded) {
    // A 200000-byte comment fed 4096 bytes at a time must be skipped whole and leave the text
    // after it unchanged.
    const std::string longComment = "<!--" + std::string(200000, 'x') + "--><p>a@b.zz</p>";
    EXPECT_EQ(folded(stripped(longComment, 4096)), "a@b.zz");
    const std::string longCdata = "<p><![CDATA[" + std::string(100000, 'y') + " c@d.zz]]></p>";
    // CDATA content is text, so all 100000 bytes come out followed by the address.
    EXPECT_EQ(folded(stripped(longCdata, 4096)), std::string(100000, 'y') + " c@d.zz");
    // A 100000-byte attribute value inside a tag is skipped like any short one.
    const std::string longTag = "<p x=\"" + std::string(100000, 'z') + "\">e@f.zz</p>";
    EXPECT_EQ(folded(stripped(longTag, 4096)), "e@f.zz");
}

} // namespace
} // namespace kel::document
