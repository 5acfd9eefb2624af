// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/QuotedPrintable.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kel::decode {

namespace {

// Returns the value of one hex digit in either case, or -1, so lower-case escapes such as "=4a"
// decode too.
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

// Byte is an "=XX" escape. SoftBreak is a line join that yields nothing. Literal is an "=" kept as
// it is. NeedMore is an "=" too near the piece's end to judge.
enum class Equals { Byte, SoftBreak, Literal, NeedMore };

// What the "=" at text[0] is; length gets the bytes it covers.
Equals classify(std::string_view text, bool atEnd, std::size_t& length, char& byte) {
    // An escape is judged first: "=41" gives hi 4 and lo 1, so byte 0x41 and length 3.
    if (text.size() >= 3) {
        const int hi = hexValue(text[1]);
        const int lo = hexValue(text[2]);
        if (hi >= 0 && lo >= 0) {
            byte = static_cast<char>(hi * 16 + lo);
            length = 3;
            return Equals::Byte;
        }
    }
    // Skips at most kPaddingMax spaces or tabs after the "="; only a line break right after them
    // makes a soft break.
    std::size_t i = 1;
    while (i < text.size() && i <= kPaddingMax && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '\n') {
        length = i + 1;
        return Equals::SoftBreak;
    }
    // For example "=  \r\n" stops the loop at i 3, finds "\r\n" there and covers 5 bytes.
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') {
        length = i + 2;
        return Equals::SoftBreak;
    }
    // The piece ends before the "=" can be judged: inside the spaces, between "\r" and "\n", or
    // after one hex digit as in "=4", whose second digit may start the next piece.
    const bool cut = i >= text.size() || (i + 1 == text.size() && text[i] == '\r') ||
                     (text.size() < 3 && i == 1 && hexValue(text.back()) >= 0);
    // length stays unset here; process() stops at this "=" and its caller carries the rest.
    if (cut && !atEnd)
        return Equals::NeedMore;
    // At the very end nothing follows to join, so an "=" with only spaces after it is dropped.
    if (i >= text.size() && atEnd) {
        length = text.size(); // "=" and spaces at the very end: a soft break
        return Equals::SoftBreak;
    }
    // Anything else, such as "=G1" or "=\r" followed by another byte, keeps the "=" alone and
    // reads on from the byte after it.
    length = 1;
    return Equals::Literal;
}

// Copies text from pos up to the next "=" (or the end) to put; both move on.
// Up to 16 bytes past put are written, never beyond text.size() - pos.
void copyUpToEquals(std::string_view text, std::size_t& pos, char*& put) {
    const std::size_t size = text.size();
#if defined(__SSE2__)
    // Stores each 16 bytes before looking for "=" in them. Bytes stored past the "=" are
    // overwritten later, and they stay inside out because put never runs ahead of pos.
    const __m128i equals = _mm_set1_epi8('=');
    while (pos + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(put), v);
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, equals)); mask != 0) {
            const auto k = static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
            pos += k;
            put += k;
            return;
        }
        pos += 16;
        put += 16;
    }
#endif
    // The last bytes (fewer than 16), or every byte when SSE2 is not there.
    while (pos < size && text[pos] != '=')
        *put++ = text[pos++];
}

} // namespace

std::size_t QuotedPrintable::process(std::string_view text, bool atEnd, std::string& out) {
    // Decoding never lengthens the text: it goes straight into place.
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char* const first = out.data() + start;
    char* put = first;
    std::size_t pos = 0;
    for (;;) {
        copyUpToEquals(text, pos, put);
        if (pos == text.size())
            break;
        std::size_t length = 0;
        char byte = 0;
        const Equals kind = classify(text.substr(pos), atEnd, length, byte);
        // pos is left at the undecided "=", so the count returned leaves it and its tail to the
        // carry.
        if (kind == Equals::NeedMore)
            break;
        if (kind == Equals::Byte)
            *put++ = byte;
        else if (kind == Equals::Literal)
            *put++ = '=';
        pos += length;
    }
    // Shrinks out to what was written: "a=41\n" leaves "aA\n" and returns 5.
    out.resize(start + static_cast<std::size_t>(put - first));
    return pos;
}

void QuotedPrintable::write(std::string_view text) {
    // When the next stage offers its gathering buffer, decoding goes straight into it instead of
    // into m_out.
    std::string* const direct = m_next.gatherBuffer();
    std::string& out = direct != nullptr ? *direct : m_out;
    std::size_t used = 0;
    if (m_carry.empty()) {
        used = process(text, false, out);
        m_carry.assign(text.substr(used));
    } else {
        // A carried tail is put in front of the new piece, so "=4" then "1x" decode as "Ax".
        std::string joined = std::move(m_carry);
        joined.append(text);
        used = process(joined, false, out);
        m_carry.assign(std::string_view(joined).substr(used));
    }
    passOn(direct != nullptr);
}

void QuotedPrintable::end() {
    std::string* const direct = m_next.gatherBuffer();
    // With atEnd set, NeedMore cannot occur, so the whole carry is decoded here.
    if (!m_carry.empty())
        process(m_carry, true, direct != nullptr ? *direct : m_out);
    m_carry.clear();
    passOn(direct != nullptr);
    // The next stage ends only after the last decoded text has reached it.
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

// Works on a whole text with no carry: an "=" without two hex digits after it is copied as it is,
// and line ends are kept.
void QuotedPrintable::decode(std::string_view text, bool inWord, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            // "_" stands for a space only in encoded words.
            out.push_back(inWord && c == '_' ? ' ' : c);
        }
    }
}

} // namespace kel::decode
