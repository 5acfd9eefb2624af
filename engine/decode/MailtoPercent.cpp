// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/MailtoPercent.h"

#include "base/AddressChars.h"
#include "base/HexDigit.h"
#include "decode/CarryJoin.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kel::decode {

namespace {

constexpr std::string_view kScheme = "mailto";

// The bytes that end a link: ASCII whitespace, either quote and either angle bracket.
constexpr bool endsLink(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '<' ||
           c == '>';
}

// The bytes where a link's plain run stops: its end, or a "%".
constexpr std::array<bool, 256> kLinkStops = [] {
    // Built at compile time for the byte-at-a-time scan; every other byte, those above 127
    // included, is false.
    std::array<bool, 256> stops{};
    for (int c = 0; c < 256; ++c)
        stops[static_cast<std::size_t>(c)] = endsLink(static_cast<char>(c)) || c == '%';
    return stops;
}();

// Whether the bytes before a ":" spell "mailto", ignoring case.
bool schemeBefore(std::string_view before) {
    // Only the last six bytes count, so "xmailto" or "href=MailTo" before the colon also match.
    if (before.size() < kScheme.size())
        return false;
    before = before.substr(before.size() - kScheme.size());
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (AddressChars::lower(before[i]) != kScheme[i])
            return false;
    return true;
}

// Where the plain run of a link from pos stops: its end, a "%", or the end
// of text. Links are a few dozen bytes, so they are read 16 at a time.
std::size_t linkStop(std::string_view text, std::size_t pos) {
    const char* d = text.data();
    const std::size_t n = text.size();
#if defined(__SSE2__)
    // Each 16-byte block is compared against the nine stop bytes; the lowest set bit of the mask
    // is the first stop, so a mask of 0b1000 returns pos + 3.
    for (; pos + 16 <= n; pos += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + pos));
        auto is = [b](char c) {
            return _mm_cmpeq_epi8(b, _mm_set1_epi8(c));
        };
        const __m128i stops = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(is(' '), is('\t')), _mm_or_si128(is('\r'), is('\n'))),
            _mm_or_si128(
                _mm_or_si128(_mm_or_si128(is('"'), is('\'')), _mm_or_si128(is('<'), is('>'))),
                is('%')));
        if (const int mask = _mm_movemask_epi8(stops); mask != 0)
            return pos + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    // The bytes left after the blocks, or all of them without SSE2, are checked one at a time
    // against the table.
    while (pos < n && !kLinkStops[static_cast<unsigned char>(d[pos])])
        ++pos;
    return pos;
}

} // namespace

std::size_t MailtoPercent::plain(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        // Every colon is a candidate, and the scheme is read back from it.
        const void* hit = std::memchr(text.data() + pos, ':', text.size() - pos);
        if (hit == nullptr)
            break;
        const auto colon = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        std::string_view before = text.substr(0, colon);
        std::string joined;
        // With fewer than six bytes before the colon in this piece, the kept tail of earlier
        // pieces goes in front, so "...mai" then "lto:jo" is still found.
        if (before.size() < kScheme.size()) {
            joined = m_tail + std::string(before);
            before = joined;
        }
        // The text through the colon is copied before the scheme is judged, so "mailto:" itself is
        // never decoded.
        m_to->append(text.substr(pos, colon + 1 - pos));
        pos = colon + 1;
        if (schemeBefore(before)) {
            m_inLink = true;
            return pos;
        }
    }
    m_to->append(text.substr(pos));
    return text.size();
}

std::size_t MailtoPercent::link(std::string_view text, std::size_t pos, bool atEnd) {
    while (pos < text.size()) {
        const std::size_t stop = linkStop(text, pos);
        m_to->append(text.substr(pos, stop - pos));
        pos = stop;
        if (pos == text.size())
            break;
        // A stop that is not "%" ends the link; it is left for plain to copy.
        if (endsLink(text[pos])) {
            m_inLink = false;
            return pos;
        }
        // A "%" or "%X" cut by the end of a piece waits in m_carry, since its digits may arrive in
        // the next piece.
        if (!atEnd && pos + 3 > text.size()) {
            m_carry.assign(text.substr(pos));
            return text.size();
        }
        const int hi = pos + 1 < text.size() ? hexDigitValue(text[pos + 1]) : -1;
        const int lo = pos + 2 < text.size() ? hexDigitValue(text[pos + 2]) : -1;
        // "%40" gives 4 * 16 + 0 = 64, "@"; "%zz" puts out "%" and the "zz" goes on as plain link
        // text.
        if (hi >= 0 && lo >= 0) {
            m_to->push_back(static_cast<char>(hi * 16 + lo));
            pos += 3;
        } else {
            m_to->push_back('%');
            ++pos;
        }
    }
    return pos;
}

void MailtoPercent::write(std::string_view text) {
    std::string* const direct = m_next.gatherBuffer();
    if (direct == nullptr) {
        m_to = &m_out;
        writePart(text);
    }
    // Straight into the next stage's buffer, a part that fits in its room
    // at a time (what is written is never longer than what is read), so
    // that the buffer keeps its size.
    while (direct != nullptr && !text.empty()) {
        // Asked again for every part, since passOn hands the last part on through appended().
        m_to = m_next.gatherBuffer();
        const std::size_t room = m_to->capacity() - m_to->size();
        // A part is at least kLeastPart bytes even when the room is smaller; with capacity 65536
        // and size 60000 the room is 5536, so up to that many bytes go in one part.
        const std::size_t part = std::min(text.size(), std::max(room, kLeastPart));
        writePart(text.substr(0, part));
        text.remove_prefix(part);
    }
}

void MailtoPercent::writePart(std::string_view text) {
    std::string joined;
    // carryJoin gives the text to read from m_carry and this piece, with joined as local storage
    // that has to outlive the loop below.
    text = carryJoin(m_carry, text, joined);
    std::size_t pos = 0;
    // plain and link take turns, each returning where the other takes over.
    while (pos < text.size())
        pos = m_inLink ? link(text, pos, false) : plain(text, pos);
    // Keep the last bytes, in case the next piece begins with the ":".
    if (text.size() >= kScheme.size()) {
        m_tail.assign(text.substr(text.size() - kScheme.size()));
    } else {
        // A piece shorter than six bytes adds to the tail, which is cut back to its last six:
        // "abcdef" plus "mai" keeps "defmai".
        m_tail.append(text);
        if (m_tail.size() > kScheme.size())
            m_tail.erase(0, m_tail.size() - kScheme.size());
    }
    passOn();
}

void MailtoPercent::passOn() {
    // Written straight into the next stage's buffer, so that stage is only told that bytes were
    // appended.
    if (m_to != &m_out) {
        m_next.appended();
    } else if (!m_out.empty()) {
        m_next.write(m_out);
        m_out.clear();
    }
}

void MailtoPercent::end() {
    std::string* const direct = m_next.gatherBuffer();
    m_to = direct != nullptr ? direct : &m_out;
    if (!m_carry.empty()) {
        // The carry is moved out and then cleared, since a moved-from string is left unspecified;
        // with atEnd set, a lone "%" or "%4" comes out as it stands.
        const std::string rest = std::move(m_carry);
        m_carry.clear();
        link(rest, 0, true);
    }
    passOn();
    m_next.end();
}

} // namespace kel::decode
