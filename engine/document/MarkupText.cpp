// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/MarkupText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace kel::document {

namespace {

// A tag is kept up to this size; the rest of a longer one is skipped.
constexpr std::size_t kTagKept = 64 * 1024;
constexpr std::size_t kAttributesKept = 1 << 20;

enum class NameKind { Other, Paragraph, Break };

// Paragraphs: p, h, si, is, P. Breaks: br, tab, cr, s, line-break, BR.
NameKind kindOf(std::string_view name) {
    switch (name.size()) {
    case 1:
        if (name[0] == 'p' || name[0] == 'h' || name[0] == 'P')
            return NameKind::Paragraph;
        return name[0] == 's' ? NameKind::Break : NameKind::Other;
    case 2:
        if (name == "si" || name == "is")
            return NameKind::Paragraph;
        return name == "br" || name == "cr" || name == "BR" ? NameKind::Break : NameKind::Other;
    case 3:
        return name == "tab" ? NameKind::Break : NameKind::Other;
    case 10:
        return name == "line-break" ? NameKind::Break : NameKind::Other;
    default:
        return NameKind::Other;
    }
}

// Only attribute texts that could hold an address, plainly or encoded.
bool mayHoldAddress(std::string_view attributes) {
    for (const char c : attributes)
        if (c == '@' || c == '&' || c == '%')
            return true;
    return false;
}

// The bytes a tag's scan stops at: its end, quotes, and those that may
// make an attribute worth keeping.
bool stopsTagScan(char c) {
    return c == '>' || c == '"' || c == '\'' || c == '@' || c == '&' || c == '%';
}

// Takes one byte that stopsTagScan; true at the tag's end.
bool tagStop(const char* at, char& quote, const char*& lastSpecial) {
    const char c = *at;
    if (c == '@' || c == '&' || c == '%')
        lastSpecial = at;
    else if (quote != 0)
        quote = c == quote ? 0 : quote;
    else if (c == '>')
        return true;
    else
        quote = c;
    return false;
}

// Where a plain tag's text ends: its first ">" outside quotes, or null when
// it runs past end (quote then says which quote is open). lastSpecial is
// the last "@", "&" or "%" on the way, or stays as it was. The bytes that
// matter are found 16 at a time.
const char* plainTagEnd(const char* p, const char* end, char& quote, const char*& lastSpecial) {
#if defined(__SSE2__)
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i dquote = _mm_set1_epi8('"');
    const __m128i squote = _mm_set1_epi8('\'');
    const __m128i at = _mm_set1_epi8('@');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i percent = _mm_set1_epi8('%');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, dquote)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, squote), _mm_cmpeq_epi8(v, at))),
            _mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, percent)));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0;
             mask &= mask - 1) {
            const char* const stop = p + __builtin_ctz(mask);
            if (tagStop(stop, quote, lastSpecial))
                return stop;
        }
    }
#endif
    for (; p != end; ++p)
        if (stopsTagScan(*p) && tagStop(p, quote, lastSpecial))
            return p;
    return nullptr;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Comments, processing instructions, declarations and CDATA end at their
// own terminators, not at the first ">" outside quotes.
bool specialTagComplete(std::string_view tag) {
    if (tag.starts_with("!--"))
        return tag.size() >= 5 && tag.ends_with("--");
    if (tag.starts_with("![CDATA["))
        return tag.ends_with("]]");
    return true;
}

} // namespace

inline void MarkupText::separate() {
    m_out.push_back('\n');
}

inline void MarkupText::apply(std::string_view name, bool closing, bool selfClosing) {
    const NameKind kind = kindOf(name);
    if (kind == NameKind::Paragraph && !selfClosing) {
        separate();
        if (closing) {
            m_paragraphDepth = std::max(0, m_paragraphDepth - 1);
            flushAttributes();
        } else {
            ++m_paragraphDepth;
        }
    } else if (m_paragraphDepth == 0 || kind == NameKind::Break) {
        separate();
        if (m_paragraphDepth == 0)
            flushAttributes();
    }
}

void MarkupText::write(std::string_view text) {
    while (!text.empty()) {
        const std::size_t used = m_state == State::Text ? takeWhole(text) : takeTag(text);
        text.remove_prefix(used);
    }
    if (!m_out.empty())
        m_next.write(m_out);
    m_out.clear();
}

void MarkupText::end() {
    separate();
    flushAttributes();
    if (!m_out.empty())
        m_next.write(m_out);
    m_out.clear();
    m_next.end();
}

std::size_t MarkupText::takeWhole(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        p = takeShortTags(p, end);
        if (p == end)
            break;
        // Tags often follow each other with no text between.
        const auto* lt =
            *p == '<'
                ? p
                : static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (lt == nullptr) {
            m_out.append(p, end);
            return text.size();
        }
        if (lt != p)
            m_out.append(p, lt);
        const char* const name = lt + 1;
        m_state = State::Tag;
        m_tag.clear();
        m_tagBytes = 0;
        m_quote = 0;
        if (name == end || *name == '!' || *name == '?')
            return static_cast<std::size_t>(name - text.data());
        // The first byte opens no quote.
        char quote = 0;
        const char* lastSpecial = nullptr;
        const char* const close =
            *name == '>' ? name : plainTagEnd(name + 1, end, quote, lastSpecial);
        if (close == nullptr) {
            const auto size = static_cast<std::size_t>(end - name);
            m_tag.assign(name, std::min(size, kTagKept));
            m_tagBytes = size;
            m_quote = quote;
            return text.size();
        }
        m_state = State::Text;
        const auto size = static_cast<std::size_t>(close - name);
        if (size <= kTagKept)
            element(std::string_view(name, size), true, lastSpecial);
        else
            element(std::string_view(name, kTagKept));
        p = close + 1;
    }
    return text.size();
}

std::size_t MarkupText::takeTag(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool plainTag = m_tagBytes > 0 && m_tag[0] != '!' && m_tag[0] != '?';
        if (c == '>' && m_quote == 0 && (plainTag || specialTagComplete(m_tag))) {
            tagComplete();
            m_state = State::Text;
            return i + 1;
        }
        if (plainTag && (c == '"' || c == '\''))
            m_quote = m_quote == 0 ? c : (m_quote == c ? 0 : m_quote);
        if (m_tag.size() >= kTagKept)
            spill();
        if (m_tag.size() < kTagKept)
            m_tag.push_back(c);
        ++m_tagBytes;
    }
    return text.size();
}

// A long CDATA section goes on as text, a long comment keeps only what its
// terminator needs; the rest of a long tag is dropped.
void MarkupText::spill() {
    constexpr std::string_view kCdata = "![CDATA[";
    constexpr std::string_view kComment = "!--";
    const std::string tail = m_tag.substr(m_tag.size() - 2);
    if (m_tag.starts_with(kCdata)) {
        m_out.append(
            std::string_view(m_tag).substr(kCdata.size(), m_tag.size() - kCdata.size() - 2));
        m_tag = std::string(kCdata) + tail;
    } else if (m_tag.starts_with(kComment)) {
        m_tag = std::string(kComment) + tail;
    }
}

void MarkupText::tagComplete() {
    const std::string_view tag = m_tag;
    if (tag.starts_with("![CDATA[")) {
        m_out.append(tag.substr(8, tag.size() - 10));
        return;
    }
    if (tag.starts_with("!") || tag.starts_with("?"))
        return;
    element(tag);
}

void MarkupText::element(std::string_view tag, bool looked, const char* lastSpecial) {
    const bool closing = tag.starts_with('/');
    if (closing)
        tag.remove_prefix(1);
    const bool selfClosing = tag.ends_with('/');
    if (selfClosing)
        tag.remove_suffix(1);
    std::size_t nameEnd = 0;
    while (nameEnd < tag.size() && !isSpace(tag[nameEnd]))
        ++nameEnd;
    std::string_view name = tag.substr(0, nameEnd);
    if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos)
        name.remove_prefix(colon + 1);
    const std::string_view attributes = tag.substr(nameEnd);
    if (looked ? lastSpecial != nullptr && lastSpecial >= attributes.data()
               : mayHoldAddress(attributes))
        keepAttributes(attributes);
    apply(name, closing, selfClosing);
}

#if defined(__SSE2__)
namespace {

// Where the bytes that matter to a tag lie in a window of 64 bytes, one bit
// per byte.
struct WindowMasks {
    std::uint64_t open = 0;     // <
    std::uint64_t close = 0;    // >
    std::uint64_t quotes = 0;   // " '
    std::uint64_t colons = 0;   // :
    std::uint64_t special = 0;  // @ & %
    std::uint64_t controls = 0; // spaces and control bytes
};

WindowMasks windowMasks(const char* p) {
    WindowMasks m;
    for (int part = 0; part < 4; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        auto is = [v](char c) {
            return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
        };
        auto bits = [part](__m128i hits) {
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits)))
                   << (16 * part);
        };
        m.open |= bits(is('<'));
        m.close |= bits(is('>'));
        m.quotes |= bits(_mm_or_si128(is('"'), is('\'')));
        m.colons |= bits(is(':'));
        m.special |= bits(_mm_or_si128(_mm_or_si128(is('@'), is('&')), is('%')));
        const __m128i space = _mm_set1_epi8(' ');
        m.controls |= bits(_mm_cmpeq_epi8(_mm_min_epu8(v, space), v));
    }
    return m;
}

// The bits from "from" on, and those below "to" (both at most 63).
std::uint64_t bitsFrom(unsigned from) {
    return ~((std::uint64_t{1} << from) - 1);
}
std::uint64_t bitsBelow(unsigned to) {
    return (std::uint64_t{1} << to) - 1;
}

// Bit i says whether an odd number of bits lie at or below i.
std::uint64_t prefixParity(std::uint64_t x) {
    for (unsigned shift = 1; shift < 64; shift *= 2)
        x ^= x << shift;
    return x;
}

// Nibble tables that sort bytes into classes, one bit each, for a byte
// lookup: a byte is in a class when both its nibbles are, so a class holds
// a few more bytes than were put into it.
struct ByteClasses {
    alignas(16) std::uint8_t low[16] = {};
    alignas(16) std::uint8_t high[16] = {};
    constexpr void add(std::string_view bytes, std::uint8_t bit) {
        for (const char c : bytes) {
            low[static_cast<unsigned char>(c) & 15] |= bit;
            high[static_cast<unsigned char>(c) >> 4] |= bit;
        }
    }
};

// The bytes of kindOf's names: a one-byte name; the first and second of a
// two-byte one; "tab"; the "l" of "line-break". A byte is classed with the
// table of its offset in the name.
constexpr ByteClasses namesAt(int offset) {
    ByteClasses classes;
    if (offset == 0) {
        classes.add("phPs", 0x80);
        classes.add("sibcB", 0x40);
        classes.add("t", 0x20);
        classes.add("l", 0x10);
    } else if (offset == 1) {
        classes.add("isrR", 0x40);
        classes.add("a", 0x20);
    } else {
        classes.add("b", 0x20);
    }
    return classes;
}
constexpr ByteClasses kNamesAt[3] = {namesAt(0), namesAt(1), namesAt(2)};

__attribute__((target("avx2"))) inline __m256i classify(const char* at,
                                                        const ByteClasses& classes) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i low =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(classes.low)));
    const __m256i high =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(classes.high)));
    return _mm256_and_si256(
        _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble)),
        _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
}

__attribute__((target("avx2"))) inline __m256i bytesEqual(__m256i v, char c) {
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
}

// One bit per byte of a half window, placed in the whole window's mask.
__attribute__((target("avx2"))) inline std::uint64_t halfBits(int half, __m256i hits) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hits)))
           << (32 * half);
}

// Inside a paragraph a window whose tags all vanish gives just its text:
// no tag in it opens or closes a paragraph, breaks a line, keeps an
// attribute or needs the general way, and its "<" and ">" take turns, so
// that where tags lie follows from the masks alone. Reads 4 bytes past the
// window. Returns how many bytes were taken, 0 when the window is not such
// a one.
__attribute__((target("avx2"))) std::size_t takeQuietWindow(const char* p, std::string& out) {
    std::uint64_t open = 0, close = 0, dquotes = 0, squotes = 0, colons = 0, special = 0,
                  controls = 0, slashes = 0, marks = 0, one = 0, two = 0, three = 0, ten = 0;
    for (int half = 0; half < 2; ++half) {
        const char* const at = p + 32 * half;
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        open |= halfBits(half, bytesEqual(v, '<'));
        close |= halfBits(half, bytesEqual(v, '>'));
        dquotes |= halfBits(half, bytesEqual(v, '"'));
        squotes |= halfBits(half, bytesEqual(v, '\''));
        colons |= halfBits(half, bytesEqual(v, ':'));
        special |=
            halfBits(half, _mm256_or_si256(_mm256_or_si256(bytesEqual(v, '@'), bytesEqual(v, '&')),
                                           bytesEqual(v, '%')));
        const __m256i space = _mm256_set1_epi8(' ');
        controls |= halfBits(half, _mm256_cmpeq_epi8(_mm256_min_epu8(v, space), v));
        slashes |= halfBits(half, bytesEqual(v, '/'));
        marks |= halfBits(half, _mm256_or_si256(bytesEqual(v, '!'), bytesEqual(v, '?')));
        // A name's bytes, each class moved to the top bit.
        const __m256i first = classify(at, kNamesAt[0]);
        const __m256i firstTwo = _mm256_and_si256(first, classify(at + 1, kNamesAt[1]));
        one |= halfBits(half, first);
        two |= halfBits(half, _mm256_slli_epi16(firstTwo, 1));
        three |= halfBits(
            half, _mm256_slli_epi16(_mm256_and_si256(firstTwo, classify(at + 2, kNamesAt[2])), 2));
        const __m256i dash = _mm256_cmpeq_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 4)), _mm256_set1_epi8('-'));
        ten |= halfBits(half, _mm256_and_si256(_mm256_slli_epi16(first, 3), dash));
    }
    // From each "<" up to its ">"; a "<" in a tag or a ">" in text ends
    // the quiet.
    const std::uint64_t tags = prefixParity(open | close);
    if ((open & ~tags) != 0 || (close & tags) != 0)
        return 0;
    std::size_t taken = 64;
    std::uint64_t within = ~std::uint64_t{0};
    if (tags >> 63 != 0) { // the last tag goes on into the next window
        taken = 63 - static_cast<std::size_t>(__builtin_clzll(open));
        if (taken == 0)
            return 0;
        within = bitsBelow(static_cast<unsigned>(taken));
    }
    const std::uint64_t firsts = open << 1;
    const std::uint64_t inside = tags & ~open & within;
    // A local name begins after "<", "</" or ":" and ends at a space, a
    // control byte, ">" or "/".
    const std::uint64_t nameStarts = firsts | (firsts & slashes) << 1 | colons << 1;
    const std::uint64_t nameEnds = controls | close | slashes;
    const std::uint64_t names = nameStarts & ((one & nameEnds >> 1) | (two & nameEnds >> 2) |
                                              (three & nameEnds >> 3) | ten);
    if (((special | squotes) & inside) != 0 ||
        (prefixParity(dquotes & inside & ~firsts) & close) != 0 ||
        ((names | (marks & firsts)) & within) != 0)
        return 0;
    for (std::uint64_t text = ~(tags | close) & within; text != 0;) {
        const auto from = static_cast<unsigned>(__builtin_ctzll(text));
        const std::uint64_t rest = ~(text >> from);
        const unsigned length =
            rest == 0 ? 64 - from : static_cast<unsigned>(__builtin_ctzll(rest));
        out.append(p + from, length);
        text &= text + (text & (~text + 1));
    }
    return taken;
}

} // namespace
#endif

// One window's masks serve all the tags in it, where the general way
// searches each tag's bytes anew.
const char* MarkupText::takeShortTags(const char* p, const char* end) {
#if defined(__SSE2__)
    static const bool wide = __builtin_cpu_supports("avx2");
    while (end - p >= 64) {
        if (m_paragraphDepth > 0 && wide && end - p >= 68) {
            if (const std::size_t taken = takeQuietWindow(p, m_out); taken != 0) {
                p += taken;
                continue;
            }
        }
        const WindowMasks m = windowMasks(p);
        std::uint64_t opens = m.open;
        unsigned textFrom = 0;
        while (opens != 0) {
            const auto lt = static_cast<unsigned>(__builtin_ctzll(opens));
            if (lt > textFrom)
                m_out.append(p + textFrom, lt - textFrom);
            textFrom = lt;
            const std::uint64_t after = m.close & ~((std::uint64_t{2} << lt) - 1);
            if (after == 0) {
                if (lt == 0)
                    return p;
                break; // the next window begins with this tag
            }
            const auto gt = static_cast<unsigned>(__builtin_ctzll(after));
            const char first = p[lt + 1];
            if (first == '!' || first == '?')
                return p + lt;
            // The first byte opens no quote; a ">" in quotes is left to the
            // general way.
            char quote = 0;
            for (std::uint64_t q = m.quotes & (bitsFrom(lt + 1) << 1) & bitsBelow(gt); q != 0;
                 q &= q - 1) {
                const char c = p[__builtin_ctzll(q)];
                quote = quote == 0 ? c : (quote == c ? 0 : quote);
            }
            if (quote != 0)
                return p + lt;
            const bool closing = first == '/';
            const unsigned nameFrom = lt + 1 + (closing ? 1 : 0);
            const bool selfClosing = gt > nameFrom && p[gt - 1] == '/';
            const std::uint64_t spaces = m.controls & bitsFrom(nameFrom) & bitsBelow(gt);
            unsigned nameEnd = gt - (selfClosing ? 1 : 0);
            if (spaces != 0) {
                nameEnd = static_cast<unsigned>(__builtin_ctzll(spaces));
                if (!isSpace(p[nameEnd]))
                    return p + lt;
                if (m.special & bitsFrom(nameEnd) & bitsBelow(gt))
                    keepAttributes(
                        std::string_view(p + nameEnd, gt - (selfClosing ? 1 : 0) - nameEnd));
            }
            const std::uint64_t colons = m.colons & bitsFrom(nameFrom) & bitsBelow(nameEnd);
            const unsigned localFrom =
                colons == 0 ? nameFrom : 64 - static_cast<unsigned>(__builtin_clzll(colons));
            apply(std::string_view(p + localFrom, nameEnd - localFrom), closing, selfClosing);
            textFrom = gt + 1;
            opens &= ~((std::uint64_t{2} << gt) - 1);
        }
        if (opens == 0 && textFrom < 64)
            m_out.append(p + textFrom, 64 - textFrom);
        p += opens == 0 ? 64 : textFrom;
    }
#else
    (void)end;
#endif
    return p;
}

void MarkupText::keepAttributes(std::string_view attributes) {
    if (m_attributes.size() + attributes.size() > kAttributesKept)
        flushAttributes();
    m_attributes.append(attributes);
    m_attributes.push_back('\n');
}

void MarkupText::flushAttributes() {
    if (m_attributes.empty())
        return;
    separate();
    m_out.append(m_attributes);
    m_attributes.clear();
}

} // namespace kel::document
