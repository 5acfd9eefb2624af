// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <array>
#include <string>
#include <string_view>

namespace kel::decode {

// Decodes a base64 body line by line. Spaces and "\r" are skipped and "="
// ends a group wherever it stands; a line with any other character is not
// base64 and is passed on as it stands, so that nothing a raw scan finds
// is lost.
class Base64Text final : public TextSink {
public:
    explicit Base64Text(TextSink& next) : m_next(next) {}

    void write(std::string_view text) override;
    void end() override;

    // Decodes a whole text (an encoded word); false when it is not base64.
    static bool decode(std::string_view text, std::string& out);

    // A line longer than this is judged in parts of this size.
    static constexpr std::size_t kLineMax = 64 * 1024;

private:
    struct Group {
        unsigned bits = 0;
        unsigned count = 0;
    };
    // Decodes one line into m_out; false, with m_out and the group as they
    // were, when it is not base64.
    bool line(std::string_view text);
    // Decodes whole lines into m_out; a line that is not base64 is passed on
    // as it stands.
    void lines(std::string_view text);
    void flushOut();
    // Where decoded bytes go: the next stage's buffer when it offers one,
    // else m_out.
    std::string& out();

    TextSink& m_next;
    Group m_group;
    std::string m_partial; // a line cut by the end of a piece
    std::string m_out;
    bool m_direct = false; // the last out() was the next stage's buffer
};

} // namespace kel::decode
