// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/QuotedPrintable.h"

#include <algorithm>
#include <cstring>

namespace kel::decode {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Spaces that may stand between a soft break's "=" and the line end.
constexpr std::size_t kPaddingMax = 80;

enum class Equals { Byte, SoftBreak, Literal, NeedMore };

// What the "=" at text[0] is; length gets the bytes it covers.
Equals classify(std::string_view text, bool atEnd, std::size_t& length, char& byte) {
    if (text.size() >= 3) {
        const int hi = hexValue(text[1]);
        const int lo = hexValue(text[2]);
        if (hi >= 0 && lo >= 0) {
            byte = static_cast<char>(hi * 16 + lo);
            length = 3;
            return Equals::Byte;
        }
    }
    std::size_t i = 1;
    while (i < text.size() && i <= kPaddingMax && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '\n') {
        length = i + 1;
        return Equals::SoftBreak;
    }
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') {
        length = i + 2;
        return Equals::SoftBreak;
    }
    const bool cut = i >= text.size() || (i + 1 == text.size() && text[i] == '\r') ||
                     (text.size() < 3 && i == 1 && hexValue(text.back()) >= 0);
    if (cut && !atEnd)
        return Equals::NeedMore;
    if (i >= text.size() && atEnd) {
        length = text.size(); // "=" and spaces at the very end: a soft break
        return Equals::SoftBreak;
    }
    length = 1;
    return Equals::Literal;
}

} // namespace

std::size_t QuotedPrintable::process(std::string_view text, bool atEnd, std::string& out) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const void* hit = std::memchr(text.data() + pos, '=', text.size() - pos);
        const std::size_t eq =
            hit == nullptr ? text.size()
                           : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        out.append(text.substr(pos, eq - pos));
        if (eq == text.size())
            return text.size();
        std::size_t length = 0;
        char byte = 0;
        switch (classify(text.substr(eq), atEnd, length, byte)) {
        case Equals::Byte:
            out.push_back(byte);
            break;
        case Equals::SoftBreak:
            break;
        case Equals::Literal:
            out.push_back('=');
            break;
        case Equals::NeedMore:
            return eq;
        }
        pos = eq + length;
    }
    return pos;
}

void QuotedPrintable::write(std::string_view text) {
    std::string* const direct = m_next.gatherBuffer();
    std::string& out = direct != nullptr ? *direct : m_out;
    std::size_t used = 0;
    if (m_carry.empty()) {
        used = process(text, false, out);
        m_carry.assign(text.substr(used));
    } else {
        std::string joined = std::move(m_carry);
        joined.append(text);
        used = process(joined, false, out);
        m_carry.assign(std::string_view(joined).substr(used));
    }
    passOn(direct != nullptr);
}

void QuotedPrintable::end() {
    std::string* const direct = m_next.gatherBuffer();
    if (!m_carry.empty())
        process(m_carry, true, direct != nullptr ? *direct : m_out);
    m_carry.clear();
    passOn(direct != nullptr);
    m_next.end();
}

void QuotedPrintable::passOn(bool direct) {
    if (direct) {
        m_next.appended();
    } else if (!m_out.empty()) {
        m_next.write(m_out);
        m_out.clear();
    }
}

void QuotedPrintable::decode(std::string_view text, bool inWord, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(inWord && c == '_' ? ' ' : c);
        }
    }
}

} // namespace kel::decode
