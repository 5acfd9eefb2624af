// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/ScriptEscapes.h"

#include "base/AddressChars.h"
#include "base/HexDigit.h"
#include "decode/CarryJoin.h"
#include "decode/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kel::decode {

namespace {

// Returned by escape() and tagAt() when the text ends too soon to judge; process() then carries
// the rest into the next write().
constexpr std::size_t kUnknown = std::string_view::npos;
// Lower case, since tags are matched with startsWithIgnoringCase.
constexpr std::string_view kOpen = "<script";
constexpr std::string_view kClose = "</script";

// The value of n hex digits at the start of text; -1 when they are not.
long hexValue(std::string_view text, std::size_t n) {
    // All n digits must be there and be hex: "\x4" at the end has too few and gives -1, so it is
    // not decoded.
    if (text.size() < n)
        return -1;
    long value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int d = hexDigitValue(text[i]);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

// Maps the letter after a backslash to the byte it stands for; 0 means no one-letter escape, and
// escape() then tries "x" and "u".
char simpleEscape(char c) {
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'v':
        return '\v';
    case '/':
    case '"':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

// lower must already be lower case; only the bytes of text are folded.
bool startsWithIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() < lower.size())
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i)
        if (AddressChars::lower(text[i]) != lower[i])
            return false;
    return true;
}

// The first "<" from `from` on that is followed by an "s" in either case
// or by the end of the text; text.size() when there is none. Pages have a
// "<" every few dozen bytes, so they are skipped 16 at a time.
std::size_t openingCandidate(std::string_view text, std::size_t from) {
    const char* d = text.data();
    const std::size_t n = text.size();
    std::size_t i = from;
#if defined(__SSE2__)
    // Tests each "<" together with the byte after it; or-ing 0x20 turns "S" into "s", so both
    // cases match.
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i s = _mm_set1_epi8('s');
    const __m128i caseBit = _mm_set1_epi8(0x20);
    // Stops one byte early because the second load reads one byte further than the first.
    for (; i + 17 <= n; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 1));
        const __m128i both =
            _mm_and_si128(_mm_cmpeq_epi8(here, lt), _mm_cmpeq_epi8(_mm_or_si128(next, caseBit), s));
        if (const int mask = _mm_movemask_epi8(both); mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    // Also accepts "<" as the last byte, so that a tag cut by a piece's end reaches tagAt() and
    // can be carried.
    for (; i < n; ++i)
        if (d[i] == '<' && (i + 1 == n || (d[i + 1] | 0x20) == 's'))
            return i;
    return n;
}

} // namespace

// Compares as given, so only lower-case extensions match.
bool ScriptEscapes::isScriptExtension(std::string_view ext) {
    return ext == "js" || ext == "mjs" || ext == "json";
}

// For example "application/ld+json" and "text/javascript" match and "text/html" does not; a type
// without "/" never matches.
bool ScriptEscapes::isScriptType(std::string_view type) {
    const std::size_t slash = type.find('/');
    if (slash == std::string_view::npos)
        return false;
    const std::string_view top = type.substr(0, slash);
    const std::string_view sub = type.substr(slash + 1);
    if (top != "application" && top != "text")
        return false;
    return sub == "json" || sub.ends_with("+json") || sub == "javascript" ||
           sub == "x-javascript" || sub == "ecmascript" || sub == "x-json";
}

// With Scope::Whole the text counts as script from its first byte, so escapes are decoded
// throughout.
ScriptEscapes::ScriptEscapes(Scope scope, TextSink& next)
    : m_scope(scope), m_next(next), m_inScript(scope == Scope::Whole) {}

// Appends an escape's decoded text to m_out and returns the bytes it covers. Returns 0 when the
// backslash starts no escape and goes on as it is, or kUnknown when more text is needed.
std::size_t ScriptEscapes::escape(std::string_view text, bool atEnd) {
    // Text passed before the escape goes into m_out first, so the decoded character follows it in
    // order.
    flushSpan();
    // At the end, a lone backslash stays as it is.
    if (text.size() < 2)
        return atEnd ? 0 : kUnknown;
    const char kind = text[1];
    if (const char c = simpleEscape(kind); c != 0) {
        m_out.push_back(c);
        return 2;
    }
    // "\x41" gives 0x41, appended as UTF-8, and covers 4 bytes.
    if (kind == 'x') {
        if (text.size() < 4 && !atEnd)
            return kUnknown;
        const long value = hexValue(text.substr(2), 2);
        if (value < 0)
            return 0;
        appendUtf8(m_out, static_cast<std::uint32_t>(value));
        return 4;
    }
    if (kind != 'u')
        return 0;
    if (text.size() < 6 && !atEnd)
        return kUnknown;
    const long unit = hexValue(text.substr(2), 4);
    if (unit < 0)
        return 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (text.size() < kLongest && !atEnd)
            return kUnknown;
        const long low = text.substr(6, 2) == "\\u" ? hexValue(text.substr(8), 4) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {
            appendUtf8(m_out, static_cast<std::uint32_t>(0x10000 + ((unit - 0xD800) << 10) +
                                                         (low - 0xDC00)));
            return kLongest;
        }
    }
    appendUtf8(m_out, static_cast<std::uint32_t>(unit)); // a lone surrogate becomes U+FFFD
    return 6;
}

// Looks for "<script" outside a script and "</script" inside one, in either case. Returns the
// tag's length, 0 when there is no such tag here, or kUnknown when the piece ends inside it.
std::size_t ScriptEscapes::tagAt(std::string_view text, bool atEnd) const {
    const std::string_view tag = m_inScript ? kClose : kOpen;
    // Only as many bytes as the text has are compared, so "<scr" at a piece's end still matches so
    // far.
    const std::size_t known = std::min(text.size(), tag.size());
    if (!startsWithIgnoringCase(text.substr(0, known), tag.substr(0, known)))
        return 0;
    // The tag's name must end: "<scripts" is another element.
    if (text.size() <= tag.size())
        return atEnd ? (text.size() == tag.size() ? tag.size() : 0) : kUnknown;
    // The byte after the name decides: "<script>" and "<script src" are tags, "<scripts" is not.
    const char after = text[tag.size()];
    const bool endsName = after == '>' || after == '/' || after == ' ' || after == '\t' ||
                          after == '\r' || after == '\n' || after == '\f';
    return endsName ? tag.size() : 0;
}

// Alternates between two modes: outside a script it jumps from one opening tag to the next, and
// inside one it decodes escapes until a closing tag. m_inScript keeps the mode from one piece to
// the next.
void ScriptEscapes::process(std::string_view text, bool atEnd) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!m_inScript) {
            const std::size_t lt = openingCandidate(text, pos);
            pass(text, pos, lt);
            if (lt == text.size())
                return;
            const std::size_t tag = tagAt(text.substr(lt), atEnd);
            if (tag == kUnknown) {
                m_carry.assign(text.substr(lt));
                return;
            }
            // A "<" that starts no tag is passed alone, and the search goes on after it.
            const std::size_t length = tag == 0 ? 1 : tag;
            pass(text, lt, lt + length);
            m_inScript = tag != 0;
            pos = lt + length;
            continue;
        }
        std::size_t i = pos;
        const bool whole = m_scope == Scope::Whole;
        // Scope::Whole never leaves the script, so only backslashes are sought; otherwise each "<"
        // is also checked for a closing tag.
        if (whole) {
            const void* hit = std::memchr(text.data() + pos, '\\', text.size() - pos);
            i = hit == nullptr
                    ? text.size()
                    : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        } else {
            while (i < text.size() && text[i] != '\\' && text[i] != '<')
                ++i;
        }
        pass(text, pos, i);
        if (i == text.size())
            return;
        if (text[i] == '<') {
            const std::size_t tag = tagAt(text.substr(i), atEnd);
            if (tag == kUnknown) {
                m_carry.assign(text.substr(i));
                return;
            }
            const std::size_t length = tag == 0 ? 1 : tag;
            pass(text, i, i + length);
            // A "<" that is not "</script" leaves the script open; the closing tag itself is
            // passed on and ends it.
            m_inScript = tag == 0;
            pos = i + length;
            continue;
        }
        const std::size_t length = escape(text.substr(i), atEnd);
        if (length == kUnknown) {
            m_carry.assign(text.substr(i));
            return;
        }
        // Not an escape: the backslash goes on as it is and scanning resumes after it, so "\q"
        // stays "\q".
        if (length == 0) {
            pass(text, i, i + 1);
            pos = i + 1;
        } else {
            pos = i + length;
        }
    }
}

// Adjacent ranges extend one span; a gap, left where an escape was decoded, first moves the old
// span into m_out. Spans point into text, so they must be sent before that text goes.
void ScriptEscapes::pass(std::string_view text, std::size_t from, std::size_t to) {
    const char* begin = text.data() + from;
    if (m_spanEnd != begin) {
        flushSpan();
        m_spanBegin = begin;
    }
    m_spanEnd = text.data() + to;
}

void ScriptEscapes::flushSpan() {
    if (m_spanBegin != m_spanEnd)
        m_out.append(m_spanBegin, static_cast<std::size_t>(m_spanEnd - m_spanBegin));
    m_spanBegin = nullptr;
    m_spanEnd = nullptr;
}

void ScriptEscapes::sendOut() {
    // When nothing was decoded, the span is written where it lies, with no copy into m_out.
    if (m_out.empty() && m_spanBegin != m_spanEnd) {
        m_next.write(
            std::string_view(m_spanBegin, static_cast<std::size_t>(m_spanEnd - m_spanBegin)));
    } else {
        flushSpan();
        if (!m_out.empty())
            m_next.write(m_out);
    }
    m_spanBegin = nullptr;
    m_spanEnd = nullptr;
    m_out.clear();
}

void ScriptEscapes::write(std::string_view text) {
    std::string joined; // an escape or a tag cut by the end of the last piece
    // The spans point into the view that process() reads, which may lie in joined, so sendOut()
    // runs before joined goes.
    process(carryJoin(m_carry, text, joined), false);
    sendOut();
}

void ScriptEscapes::end() {
    if (!m_carry.empty()) {
        const std::string rest = std::move(m_carry);
        m_carry.clear();
        process(rest, true);
        sendOut();
    }
    // The next stage ends whether or not anything was carried.
    m_next.end();
}

} // namespace kel::decode
