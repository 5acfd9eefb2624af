// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <string>
#include <string_view>

namespace kel::document {

// The text of an XML member of an office document or book, markup removed.
// Inside a paragraph (w:p, a:p, text:p, text:h, si, is, XHTML p) the tags
// between runs vanish, so an address split over two runs reaches the
// scanner whole; a line or tab break inside it, and every tag outside one,
// becomes a separator. Attribute values that may hold an address (hyperlink
// targets) are passed on after the paragraph, set apart by separators.
class MarkupText final : public decode::TextSink {
public:
    explicit MarkupText(decode::TextSink& next) : m_next(next) {}

    void write(std::string_view text) override;
    void end() override;

private:
    enum class State { Text, Tag };

    // The text and the tags that lie whole in text, up to a tag cut by its
    // end; how many bytes were taken.
    std::size_t takeWhole(std::string_view text);
    // A tag begun in an earlier piece, or a comment, declaration or CDATA
    // section, byte by byte.
    std::size_t takeTag(std::string_view text);
    void spill();
    void tagComplete();
    // looked: the caller found lastSpecial, the tag's last "@", "&" or "%"
    // (null: none), which says whether its attributes may hold an address.
    void element(std::string_view tag, bool looked = false, const char* lastSpecial = nullptr);
    // The text and the tags shorter than 64 bytes from p on, found from bit
    // masks of 64 bytes at a time; returns where the general way must take
    // over: a comment, declaration or CDATA section, a ">" in quotes, a name
    // holding a control byte, a longer tag, or the last 63 bytes.
    const char* takeShortTags(const char* p, const char* end);
    void apply(std::string_view localName, bool closing, bool selfClosing);
    void keepAttributes(std::string_view attributes);
    void separate();
    void flushAttributes();

    decode::TextSink& m_next;
    std::string m_out; // what a piece gives, passed on in one write
    State m_state = State::Text;
    std::string m_tag;
    std::size_t m_tagBytes = 0; // including what did not fit into m_tag
    char m_quote = 0;
    std::string m_attributes;
    int m_paragraphDepth = 0;
};

} // namespace kel::document
