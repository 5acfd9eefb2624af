// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"
#include "decode/Utf16Text.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace kel::decode {

// How many first bytes the choice looks at, at most.
inline constexpr std::size_t kHeadSize = 4096;

// The decoders that apply to a file, chosen once from its first bytes with
// its extension as a hint: UTF-16 text, MIME messages and mbox files, web
// text, script text. A small value, made before the file is read on and
// turned into a chain of stages where the reading starts.
class DecoderChoice {
public:
    enum class Chain : std::uint8_t {
        Raw, // the bytes are scanned as they stand
        Mime,
        Mbox,
        WebText,
        Script,
        Utf16,
        Utf16WebText,
        Utf16Script,
    };

    DecoderChoice() = default;

    // extension: the file's in lower case, "" for none.
    static DecoderChoice of(std::string_view extension, std::string_view head);

    Chain chain() const { return m_chain; }
    bool decodes() const { return m_chain != Chain::Raw; }

    // The head of the chain of stages, ending in next; null for Raw.
    std::unique_ptr<TextSink> build(TextSink& next) const;

private:
    DecoderChoice(Chain chain, Utf16Text::Order order) : m_chain(chain), m_order(order) {}

    Chain m_chain = Chain::Raw;
    Utf16Text::Order m_order = Utf16Text::Order::Guess;
};

} // namespace kel::decode
