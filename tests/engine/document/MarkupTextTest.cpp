// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/MarkupText.h"

#include "decode/StringSink.h"

#include <gtest/gtest.h>

namespace kel::document {
namespace {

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
    for (const char c : text)
        if (c != '\n' || (!out.empty() && out.back() != '\n'))
            out += c;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST(MarkupText, JoinsRunsOfAParagraphAndSeparatesTheRest) {
    const struct {
        const char* name;
        const char* xml;
        const char* text;
    } cases[] = {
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
    };
    for (const auto& c : cases)
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}})
            EXPECT_EQ(folded(stripped(c.xml, piece)), c.text) << c.name << ", pieces of " << piece;
}

TEST(MarkupText, LongTagsAndCommentsStayBounded) {
    const std::string longComment = "<!--" + std::string(200000, 'x') + "--><p>a@b.zz</p>";
    EXPECT_EQ(folded(stripped(longComment, 4096)), "a@b.zz");
    const std::string longCdata = "<p><![CDATA[" + std::string(100000, 'y') + " c@d.zz]]></p>";
    EXPECT_EQ(folded(stripped(longCdata, 4096)), std::string(100000, 'y') + " c@d.zz");
    const std::string longTag = "<p x=\"" + std::string(100000, 'z') + "\">e@f.zz</p>";
    EXPECT_EQ(folded(stripped(longTag, 4096)), "e@f.zz");
}

} // namespace
} // namespace kel::document
