// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <string>
#include <string_view>

namespace kel::decode {

// Decodes a quoted-printable body: "=" with two hex digits is that byte,
// "=" at the end of a line (spaces allowed between) joins the line to the
// next; any other "=" stands as it is.
class QuotedPrintable final : public TextSink {
public:
    explicit QuotedPrintable(TextSink& next) : m_next(next) {}

    void write(std::string_view text) override;
    void end() override;

    // Decodes a whole text (an encoded word, "_" for space when inWord).
    static void decode(std::string_view text, bool inWord, std::string& out);

private:
    // Decodes from the start; returns how many bytes were used (fewer than
    // text.size() when an "=" at the end needs the next piece to tell).
    std::size_t process(std::string_view text, bool atEnd, std::string& out);
    // Hands on what was decoded: appended to the next stage's buffer
    // (direct) or written from m_out.
    void passOn(bool direct);

    TextSink& m_next;
    std::string m_carry;
    std::string m_out;
};

} // namespace kel::decode
