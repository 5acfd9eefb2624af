// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kel::decode {

// Converts UTF-16 to UTF-8. A byte-order mark at the start decides the
// order and is dropped; without one the order given is used, or, with
// Order::Guess, the first code unit's zero byte decides (big endian when
// it does not tell). Unpaired surrogates become U+FFFD; an odd last byte
// is passed on as it stands.
class Utf16Text final : public TextSink {
public:
    enum class Order { Little, Big, Guess };

    Utf16Text(Order order, TextSink& next) : m_order(order), m_next(next) {}

    void write(std::string_view bytes) override;
    void end() override;

    // Whether text that starts with these bytes looks like UTF-16, and in
    // which order: a byte-order mark, or mostly ASCII characters each with
    // a zero byte beside it and no zero character.
    static bool looksLikeUtf16(std::string_view head, Order& order);

private:
    void unit(std::uint32_t u);

    Order m_order;
    TextSink& m_next;
    bool m_started = false;
    bool m_hasOdd = false;
    unsigned char m_odd = 0;
    std::uint32_t m_high = 0; // a high surrogate waiting for its pair
    std::string m_out;
};

} // namespace kel::decode
