// SPDX-License-Identifier: GPL-3.0-or-later
// The streaming text stages (quoted-printable, base64, character references,
// percent-encoded mailto links, script escapes in a whole text and in a
// page's script elements, UTF-16 in each byte order), one chosen by
// the first byte: written in pieces of random sizes they give what the
// whole text gives, and never more text than their coding can make.
#include "DecodeFeed.h"
#include "FuzzSupport.h"
#include "decode/Base64Text.h"
#include "decode/CharacterReferences.h"
#include "decode/MailtoPercent.h"
#include "decode/QuotedPrintable.h"
#include "decode/ScriptEscapes.h"
#include "decode/Utf16Text.h"

#include <array>

namespace {

using kel::decode::ScriptEscapes;
using kel::decode::TextSink;
using kel::decode::Utf16Text;

template <class Stage, class... Args> kel::fuzz::StageMaker maker(Args... args) {
    return [=](TextSink& next) {
        return std::make_unique<Stage>(args..., next);
    };
}

std::size_t sameSize(std::size_t in) {
    return in;
}
// Two bytes make at most three (U+0800 and above, U+FFFD for a lone
// surrogate); an odd last byte stands as it is.
std::size_t utf16Size(std::size_t in) {
    return in / 2 * 3 + in % 2;
}

struct Stage {
    const char* name;
    kel::fuzz::StageMaker make;
    std::size_t (*mostOut)(std::size_t in);
    std::size_t lineMax; // lines this long are judged in parts; 0: no such bound
};

const std::array<Stage, 9>& stages() {
    static const std::array<Stage, 9> kStages = {
        Stage{"quoted-printable", maker<kel::decode::QuotedPrintable>(), sameSize, 0},
        Stage{"base64", maker<kel::decode::Base64Text>(), sameSize,
              kel::decode::Base64Text::kLineMax},
        Stage{"character references", maker<kel::decode::CharacterReferences>(), sameSize, 0},
        Stage{"mailto", maker<kel::decode::MailtoPercent>(), sameSize, 0},
        Stage{"script escapes", maker<ScriptEscapes>(ScriptEscapes::Scope::Whole), sameSize, 0},
        Stage{"script elements", maker<ScriptEscapes>(ScriptEscapes::Scope::ScriptElements),
              sameSize, 0},
        Stage{"UTF-16 LE", maker<Utf16Text>(Utf16Text::Order::Little), utf16Size, 0},
        Stage{"UTF-16 BE", maker<Utf16Text>(Utf16Text::Order::Big), utf16Size, 0},
        Stage{"UTF-16 guessed", maker<Utf16Text>(Utf16Text::Order::Guess), utf16Size, 0},
    };
    return kStages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::fuzz::InputCursor in(kel::fuzz::bytesOf(data, size));
    const Stage& stage = stages()[in.byte() % stages().size()];
    const unsigned maxChunk = in.byte();
    const unsigned seed = in.byte();
    const std::string_view text = in.rest();
    const std::string decoded =
        kel::fuzz::decodeCheckingChunks(stage.make, text, maxChunk, seed, stage.lineMax);
    kel::fuzz::check(decoded.size() <= stage.mostOut(text.size()), "decoded text too long");
    Utf16Text::Order order = Utf16Text::Order::Guess;
    Utf16Text::looksLikeUtf16(text, order);
    return 0;
}
