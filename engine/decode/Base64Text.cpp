// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/Base64Text.h"

#include <cstring>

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

// Decodes text onto out, continuing group, up to a line with a character
// that is not base64: out and group are then as they were before that line,
// and where it starts is returned (text.size() when there is none).
template <class Group>
std::size_t decodeLines(std::string_view text, Group& group, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + text.size() / 4 * 3 + 3);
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
    while (in != stop) {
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

bool Base64Text::line(std::string_view text) {
    Group group = m_group;
    if (!decodeInto(text, group, m_out))
        return false;
    m_group = group;
    return true;
}

void Base64Text::flushOut() {
    if (!m_out.empty())
        m_next.write(m_out);
    m_out.clear();
}

void Base64Text::lines(std::string_view text) {
    while (!text.empty()) {
        const std::size_t bad = decodeLines(text, m_group, m_out);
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
    if (m_group.count >= 2)
        m_out.push_back(static_cast<char>(m_group.bits >> (m_group.count == 2 ? 4 : 10)));
    if (m_group.count == 3)
        m_out.push_back(static_cast<char>(m_group.bits >> 2));
    m_group = {};
    flushOut();
    m_next.end();
}

} // namespace kel::decode
