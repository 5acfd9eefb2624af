// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <string>
#include <string_view>

namespace kel::decode {

// Decodes the character references of web text: numeric (&#64; &#x40;,
// the ";" optional as browsers have it) and the named ones that stand for
// ASCII punctuation (&commat; &period; &amp; ...; the ";" required).
// A reference that is not one (unknown name, no digits, too long) stays
// as it stands; a number that is no character becomes U+FFFD.
class CharacterReferences final : public TextSink {
public:
    explicit CharacterReferences(TextSink& next) : m_next(next) {}

    void write(std::string_view text) override;
    void end() override;

    // Longest reference decoded: "&" and 31 more characters.
    static constexpr std::size_t kLongest = 32;

private:
    // Decodes the reference at the start of text (which begins with "&");
    // returns its length, 0 when it is none, npos when text ends too soon
    // to tell.
    std::size_t reference(std::string_view text, bool atEnd);
    void process(std::string_view text, bool atEnd);

    TextSink& m_next;
    std::string m_carry; // an unfinished reference at the end of a piece
    std::string m_out;
};

} // namespace kel::decode
