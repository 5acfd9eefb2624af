// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of decoders by a file's name and first bytes, and the
// pipeline chosen: decodes() agrees with the chain built, and the pipeline
// streams (pieces of random sizes give what the whole text gives) with the
// text growing at most as UTF-16 makes it grow.
#include "DecodeFeed.h"
#include "FuzzSupport.h"
#include "base/LowerFileName.h"
#include "decode/DecoderChoice.h"
#include "decode/MimeText.h"
#include "decode/StringSink.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::fuzz::InputCursor in(kel::fuzz::bytesOf(data, size));
    std::string name;
    for (unsigned length = in.byte() % 24; length > 0; --length)
        name.push_back(static_cast<char>(in.byte()));
    const unsigned maxChunk = in.byte();
    const unsigned seed = in.byte();
    const std::string_view text = in.rest();
    const std::string_view head = text.substr(0, kel::decode::kHeadSize);

    const kel::decode::DecoderChoice choice =
        kel::decode::DecoderChoice::of(kel::LowerFileName(name).extension(), head);
    const auto make = [&](kel::decode::TextSink& next) {
        return choice.build(next);
    };
    kel::decode::StringSink unused;
    const bool chosen = make(unused) != nullptr;
    kel::fuzz::check(chosen == choice.decodes(), "decodes() differs from the chain built");
    if (!chosen)
        return 0;
    const std::string decoded = kel::fuzz::decodeCheckingChunks(make, text, maxChunk, seed,
                                                                kel::decode::MimeText::kLineMax);
    kel::fuzz::check(decoded.size() <= text.size() / 2 * 3 + 2, "decoded text too long");
    return 0;
}
