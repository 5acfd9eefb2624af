// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/Base64Text.h"

#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kel::decode {

namespace {

constexpr signed char kSkip = -2;
constexpr signed char kPad = -3;
constexpr signed char kBad = -1;

constexpr std::array<signed char, 256> makeTable() {
    std::array<signed char, 256> t{};
    for (auto& v : t)
        v = kBad;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    t[' '] = kSkip;
    t['\t'] = kSkip;
    t['\r'] = kSkip;
    t['\n'] = kSkip;
    t['='] = kPad;
    return t;
}
constexpr std::array<signed char, 256> kTable = makeTable();

#if defined(__x86_64__)
// 16 base64 characters to 12 bytes (stored with 4 more after them); false,
// with nothing stored, when one of them is not in the alphabet.
__attribute__((target("ssse3"))) inline bool decodeBlock(const unsigned char* in, char* out) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    // Which characters are valid: a bit the low nibble's class and the high
    // nibble's class share marks one that is not.
    const __m128i lowClass = _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                           0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m128i highClass = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10,
                                            0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    // What to add to a character, by its high nibble ('/' one lower), for
    // its six-bit value.
    const __m128i offsets = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    // 0x2F is '/', and as a mask it keeps a nibble that pshufb reads.
    const __m128i slash = _mm_set1_epi8(0x2F);
    const __m128i high = _mm_and_si128(_mm_srli_epi32(v, 4), slash);
    const __m128i low = _mm_and_si128(v, slash);
    const __m128i invalid =
        _mm_and_si128(_mm_shuffle_epi8(lowClass, low), _mm_shuffle_epi8(highClass, high));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(invalid, _mm_setzero_si128())) != 0xFFFF)
        return false;
    const __m128i shift = _mm_shuffle_epi8(offsets, _mm_add_epi8(_mm_cmpeq_epi8(v, slash), high));
    const __m128i values = _mm_add_epi8(v, shift);
    // Four six-bit values to three bytes in each 32-bit lane, then packed.
    const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
    const __m128i lanes = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
    const __m128i bytes = _mm_shuffle_epi8(
        lanes, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    return true;
}

// The same for 32 characters to 24 bytes (stored with 8 more after them).
__attribute__((target("avx2"))) inline bool decodeWideBlock(const unsigned char* in, char* out) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i lowClass =
        _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                         0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                         0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i highClass =
        _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                         0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                         0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m256i offsets =
        _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4,
                         -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i slash = _mm256_set1_epi8(0x2F);
    const __m256i high = _mm256_and_si256(_mm256_srli_epi32(v, 4), slash);
    const __m256i low = _mm256_and_si256(v, slash);
    const __m256i invalid =
        _mm256_and_si256(_mm256_shuffle_epi8(lowClass, low), _mm256_shuffle_epi8(highClass, high));
    if (!_mm256_testz_si256(invalid, invalid))
        return false;
    const __m256i shift =
        _mm256_shuffle_epi8(offsets, _mm256_add_epi8(_mm256_cmpeq_epi8(v, slash), high));
    const __m256i values = _mm256_add_epi8(v, shift);
    const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
    const __m256i lanes = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    // Each half's 12 bytes first in it, then the halves side by side.
    const __m256i halves = _mm256_shuffle_epi8(
        lanes, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6,
                                5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    const __m256i bytes =
        _mm256_permutevar8x32_epi32(halves, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    return true;
}

// One line of length characters (a multiple of 4, at least 16) to put;
// false when a character is not in the alphabet.
using LineDecoder = bool (*)(const unsigned char* in, std::size_t length, char* put);

// The characters from at on, 16 a block; the last block ends with the line,
// overlapping the one before by whole groups.
__attribute__((target("ssse3"))) inline bool
decodeBlocksFrom(const unsigned char* in, std::size_t length, std::size_t at, char* put) {
    for (; at + 16 <= length; at += 16)
        if (!decodeBlock(in + at, put + at / 4 * 3))
            return false;
    return at == length || decodeBlock(in + length - 16, put + (length - 16) / 4 * 3);
}

__attribute__((target("ssse3"))) bool decodeLine(const unsigned char* in, std::size_t length,
                                                 char* put) {
    return decodeBlocksFrom(in, length, 0, put);
}

__attribute__((target("avx2"))) bool decodeLineWide(const unsigned char* in, std::size_t length,
                                                    char* put) {
    std::size_t at = 0;
    for (; at + 32 <= length; at += 32)
        if (!decodeWideBlock(in + at, put + at / 4 * 3))
            return false;
    return decodeBlocksFrom(in, length, at, put);
}

// Whole lines of length characters (a multiple of 4, at least 16), each
// ended by "\n" or "\r\n" and all in the alphabet, a block of characters
// at a time; stops before the first line that is not one of them. Mail
// wraps base64 at one length, so the length of the line before is the guess.
void decodeWholeLines(const unsigned char*& in, const unsigned char* stop, std::size_t length,
                      char*& put, LineDecoder decodeOne) {
    while (static_cast<std::size_t>(stop - in) > length) {
        const unsigned char* const lineEnd = in + length;
        std::size_t skip = 0;
        if (lineEnd[0] == '\n')
            skip = 1;
        else if (lineEnd[0] == '\r' && lineEnd + 1 < stop && lineEnd[1] == '\n')
            skip = 2;
        if (skip == 0 || !decodeOne(in, length, put))
            return;
        put += length / 4 * 3;
        in = lineEnd + skip;
    }
}

// The widest line decoder this processor runs; null when it has none.
LineDecoder lineDecoder() {
    static const LineDecoder chosen = __builtin_cpu_supports("avx2")    ? decodeLineWide
                                      : __builtin_cpu_supports("ssse3") ? decodeLine
                                                                        : nullptr;
    return chosen;
}
#endif

// Decodes text onto out, continuing group, up to a line with a character
// that is not base64: out and group are then as they were before that line,
// and where it starts is returned (text.size() when there is none).
template <class Group>
std::size_t decodeLines(std::string_view text, Group& group, std::string& out) {
    const std::size_t start = out.size();
    // Room for the stores of whole blocks, up to 8 bytes past their text.
    out.resize(start + text.size() / 4 * 3 + 16);
    char* put = out.data() + start;
    unsigned bits = group.bits;
    unsigned count = group.count;
    const auto* const first = reinterpret_cast<const unsigned char*>(text.data());
    const auto* in = first;
    const auto* stop = in + text.size();
    // Where the line at hand started, and what was decoded before it.
    const unsigned char* lineIn = in;
    std::size_t lineOut = start;
    Group lineGroup = group;
#if defined(__x86_64__)
    const LineDecoder blocks = lineDecoder();
#endif
    std::size_t lineLength = 0; // of the last whole line, in characters
    while (in != stop) {
#if defined(__x86_64__)
        if (blocks != nullptr && count == 0 && in == lineIn && lineLength >= 16 &&
            lineLength % 4 == 0) {
            decodeWholeLines(in, stop, lineLength, put, blocks);
            lineIn = in;
            lineOut = static_cast<std::size_t>(put - out.data());
            lineGroup.bits = 0;
            lineGroup.count = 0;
            if (in == stop)
                break;
        }
#endif
        // Whole groups of four at once while the bytes are all base64.
        while (count == 0 && stop - in >= 4) {
            const int a = kTable[in[0]], b = kTable[in[1]], c = kTable[in[2]], d = kTable[in[3]];
            if ((a | b | c | d) < 0)
                break;
            const unsigned group = static_cast<unsigned>(a << 18 | b << 12 | c << 6 | d);
            *put++ = static_cast<char>(group >> 16);
            *put++ = static_cast<char>(group >> 8);
            *put++ = static_cast<char>(group);
            in += 4;
        }
        if (in == stop)
            break;
        const unsigned char byte = *in++;
        const signed char v = kTable[byte];
        if (v >= 0) {
            bits = bits << 6 | static_cast<unsigned>(v);
            if (++count == 4) {
                *put++ = static_cast<char>(bits >> 16);
                *put++ = static_cast<char>(bits >> 8);
                *put++ = static_cast<char>(bits);
                bits = 0;
                count = 0;
            }
        } else if (v == kPad) {
            // A group ends early: its whole bytes stand.
            if (count >= 2)
                *put++ = static_cast<char>(bits >> (count == 2 ? 4 : 10));
            if (count == 3)
                *put++ = static_cast<char>(bits >> 2);
            bits = 0;
            count = 0;
        } else if (v == kBad) {
            out.resize(lineOut);
            group = lineGroup;
            return static_cast<std::size_t>(lineIn - first);
        } else if (byte == '\n') {
            lineLength = static_cast<std::size_t>(in - 1 - lineIn);
            if (lineLength > 0 && in[-2] == '\r')
                --lineLength;
            lineIn = in;
            lineOut = static_cast<std::size_t>(put - out.data());
            lineGroup.bits = bits;
            lineGroup.count = count;
        }
    }
    out.resize(static_cast<std::size_t>(put - out.data()));
    group.bits = bits;
    group.count = count;
    return text.size();
}

// Decodes text onto out, continuing group; false at a character that is
// not base64 (out and group then hold partial work the caller discards).
template <class Group> bool decodeInto(std::string_view text, Group& group, std::string& out) {
    return decodeLines(text, group, out) == text.size();
}

} // namespace

bool Base64Text::decode(std::string_view text, std::string& out) {
    Group group;
    const std::size_t start = out.size();
    if (!decodeInto(text, group, out)) {
        out.resize(start);
        return false;
    }
    if (group.count >= 2)
        out.push_back(static_cast<char>(group.bits >> (group.count == 2 ? 4 : 10)));
    if (group.count == 3)
        out.push_back(static_cast<char>(group.bits >> 2));
    return true;
}

std::string& Base64Text::out() {
    std::string* const direct = m_next.gatherBuffer();
    m_direct = direct != nullptr;
    return m_direct ? *direct : m_out;
}

bool Base64Text::line(std::string_view text) {
    Group group = m_group;
    if (!decodeInto(text, group, out()))
        return false;
    m_group = group;
    return true;
}

void Base64Text::flushOut() {
    if (m_direct) {
        m_next.appended();
    } else if (!m_out.empty()) {
        m_next.write(m_out);
        m_out.clear();
    }
}

void Base64Text::lines(std::string_view text) {
    while (!text.empty()) {
        const std::size_t bad = decodeLines(text, m_group, out());
        if (bad == text.size())
            return;
        const std::size_t next = text.find('\n', bad) + 1;
        flushOut();
        m_next.write(text.substr(bad, next - bad));
        text.remove_prefix(next);
    }
}

void Base64Text::write(std::string_view text) {
    while (!text.empty()) {
        if (m_partial.empty()) {
            // The whole lines at once, checked as they are decoded.
            if (const void* lf = memrchr(text.data(), '\n', text.size()); lf != nullptr) {
                const auto whole =
                    static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
                lines(text.substr(0, whole));
                text.remove_prefix(whole);
                continue;
            }
        }
        const void* hit = std::memchr(text.data(), '\n', text.size());
        const std::size_t cut =
            hit == nullptr
                ? text.size()
                : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) + 1;
        const std::string_view piece = text.substr(0, cut);
        text.remove_prefix(cut);
        if (hit == nullptr || !m_partial.empty()) {
            m_partial.append(piece);
            if (hit == nullptr && m_partial.size() < kLineMax)
                break;
            if (!line(m_partial)) {
                flushOut();
                m_next.write(m_partial);
            }
            m_partial.clear();
            continue;
        }
        if (!line(piece)) {
            flushOut();
            m_next.write(piece);
        }
    }
    flushOut();
}

void Base64Text::end() {
    if (!m_partial.empty() && !line(m_partial)) {
        flushOut();
        m_next.write(m_partial);
    }
    m_partial.clear();
    // A group cut short at the end: its whole bytes stand.
    std::string& decoded = out();
    if (m_group.count >= 2)
        decoded.push_back(static_cast<char>(m_group.bits >> (m_group.count == 2 ? 4 : 10)));
    if (m_group.count == 3)
        decoded.push_back(static_cast<char>(m_group.bits >> 2));
    m_group = {};
    flushOut();
    m_next.end();
}

} // namespace kel::decode
