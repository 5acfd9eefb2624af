// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/Utf16Text.h"

#include "decode/Utf8.h"

#include <cstring>

namespace kel::decode {

namespace {
// U+FFFD, the replacement character, stands in the output for any surrogate that has no partner.
constexpr std::uint32_t kReplacement = 0xFFFD;
}

bool Utf16Text::looksLikeUtf16(std::string_view head, Order& order) {
    auto byte = [&head](std::size_t i) {
        return static_cast<unsigned char>(head[i]);
    };
    if (head.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        order = Order::Little;
        return true;
    }
    if (head.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
        order = Order::Big;
        return true;
    }
    // Only the first 1024 bytes are judged, in whole pairs, so fewer than 8 bytes without a mark
    // never count as UTF-16.
    const std::size_t pairs = std::min<std::size_t>(head.size(), 1024) / 2;
    if (pairs < 4)
        return false;
    // Without a zero byte neither order can win; most files have none.
    if (std::memchr(head.data(), 0, pairs * 2) == nullptr)
        return false;
    std::size_t little = 0;
    std::size_t big = 0;
    auto ascii = [](unsigned char c) {
        return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n';
    };
    for (std::size_t i = 0; i < pairs; ++i) {
        const unsigned char a = byte(2 * i);
        const unsigned char b = byte(2 * i + 1);
        // Two zero bytes make a zero character, which rules out UTF-16 text here.
        if (a == 0 && b == 0)
            return false;
        // Little endian puts the character's byte first and the zero second, so "A" is 41 00; big
        // endian is 00 41.
        little += b == 0 && ascii(a) ? 1 : 0;
        big += a == 0 && ascii(b) ? 1 : 0;
    }
    // Most characters ASCII (a few in other scripts allowed), all of one order.
    if (little * 5 >= pairs * 3 && big == 0) {
        order = Order::Little;
        return true;
    }
    if (big * 5 >= pairs * 3 && little == 0) {
        order = Order::Big;
        return true;
    }
    return false;
}

void Utf16Text::unit(std::uint32_t u) {
    // Only the very first code unit may be a byte-order mark; a U+FEFF met later is kept as a
    // character.
    if (!m_started) {
        m_started = true;
        if (u == 0xFEFF)
            return;
    }
    if (m_high != 0) {
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xDC00 && u <= 0xDFFF) {
            appendUtf8(m_out, 0x10000 + ((m_high - 0xD800) << 10) + (u - 0xDC00));
            m_high = 0;
            return;
        }
        // A high surrogate followed by anything else is written as U+FFFD, and the new unit is
        // then decoded on its own below.
        appendUtf8(m_out, kReplacement);
        m_high = 0;
    }
    if (u < 0x80)
        m_out.push_back(static_cast<char>(u));
    else if (u >= 0xD800 && u <= 0xDBFF)
        m_high = u;
    else
        appendUtf8(m_out, u); // a lone low surrogate becomes U+FFFD there
}

void Utf16Text::write(std::string_view bytes) {
    std::size_t i = 0;
    auto at = [&bytes](std::size_t k) {
        return static_cast<unsigned char>(bytes[k]);
    };
    if (!m_started && m_order == Order::Guess) {
        // Decided on the first whole code unit.
        const std::size_t have = (m_hasOdd ? 1 : 0) + bytes.size();
        // Fewer than two bytes so far cannot decide the order, so a single byte is held for the
        // next call.
        if (have < 2) {
            if (!bytes.empty()) {
                m_odd = at(0);
                m_hasOdd = true;
            }
            return;
        }
        const unsigned char a = m_hasOdd ? m_odd : at(0);
        const unsigned char b = m_hasOdd ? at(0) : at(1);
        // FF FE, or a nonzero byte before a zero, means little endian; anything else, such as 00
        // 41 or 41 42, means big endian.
        m_order = (a == 0xFF && b == 0xFE) || (a != 0 && b == 0) ? Order::Little : Order::Big;
    }
    const bool big = m_order == Order::Big;
    m_out.reserve(m_out.size() + bytes.size() / 2 + 4);
    // A byte held back from the last piece pairs with this piece's first byte.
    if (m_hasOdd && !bytes.empty()) {
        const unsigned char a = m_odd;
        const unsigned char b = at(0);
        unit(big ? (a << 8 | b) : (b << 8 | a));
        m_hasOdd = false;
        i = 1;
    }
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = big ? (at(i) << 8 | at(i + 1)) : (at(i + 1) << 8 | at(i));
        // This is a shortcut for ASCII once the mark check is over and no surrogate waits; every
        // other unit goes through unit().
        if (u < 0x80 && m_high == 0 && m_started)
            m_out.push_back(static_cast<char>(u));
        else
            unit(u);
    }
    if (i < bytes.size()) {
        m_odd = at(i);
        m_hasOdd = true;
    }
    // Output is passed on and cleared on each call, so only an odd byte and a waiting high
    // surrogate carry over between calls.
    if (!m_out.empty())
        m_next.write(m_out);
    m_out.clear();
}

void Utf16Text::end() {
    // A high surrogate still waiting at the end never got its pair.
    if (m_high != 0)
        appendUtf8(m_out, kReplacement);
    m_high = 0;
    if (m_hasOdd)
        m_out.push_back(static_cast<char>(m_odd)); // not UTF-16: left as it stands
    m_hasOdd = false;
    if (!m_out.empty())
        m_next.write(m_out);
    m_out.clear();
    m_next.end();
}

} // namespace kel::decode
