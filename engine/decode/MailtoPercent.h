// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <string>
#include <string_view>

namespace kel::decode {

// Decodes the percent-encoding of mailto: links ("mailto:jo%40example.com"):
// from "mailto:" (any case) to the first space, quote or angle bracket.
// Elsewhere "%" stays as it stands, as does a "%" not followed by two hex
// digits.
class MailtoPercent final : public TextSink {
public:
    explicit MailtoPercent(TextSink& next) : m_next(next) {}

    void write(std::string_view text) override;
    void end() override;

private:
    // Copies text on from pos up to the next "mailto:"; returns where the
    // link's address begins, text.size() when there is none.
    std::size_t plain(std::string_view text, std::size_t pos);
    // Decodes the link from pos; returns where it stopped.
    std::size_t link(std::string_view text, std::size_t pos, bool atEnd);

    // One piece, its text written to m_to.
    void writePart(std::string_view text);
    // Hands what was written to m_to on to the next stage.
    void passOn();

    // Smallest part written straight into the next stage's buffer.
    static constexpr std::size_t kLeastPart = 4096;

    TextSink& m_next;
    bool m_inLink = false;
    std::string m_tail;  // the last bytes before the piece, for a "mailto:" cut in two
    std::string m_carry; // a "%" or "%X" at the end of a piece inside a link
    std::string m_out;
    std::string* m_to = &m_out; // the next stage's buffer, or m_out
};

} // namespace kel::decode
