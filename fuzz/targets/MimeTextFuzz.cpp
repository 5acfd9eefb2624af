// SPDX-License-Identifier: GPL-3.0-or-later
// A MIME message or an mbox (the first byte's low bit): written in pieces
// of random sizes it gives what the whole text gives, and the text grows at
// most as UTF-16 parts make it grow.
#include "DecodeFeed.h"
#include "FuzzSupport.h"
#include "decode/MimeText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::fuzz::InputCursor in(kel::fuzz::bytesOf(data, size));
    const bool mbox = (in.byte() & 1) != 0;
    const unsigned maxChunk = in.byte();
    const unsigned seed = in.byte();
    const std::string_view text = in.rest();
    const auto make = [mbox](kel::decode::TextSink& next) {
        return std::make_unique<kel::decode::MimeText>(mbox, next);
    };
    const std::string decoded = kel::fuzz::decodeCheckingChunks(make, text, maxChunk, seed,
                                                                kel::decode::MimeText::kLineMax);
    kel::fuzz::check(decoded.size() <= text.size() / 2 * 3 + 2, "decoded text too long");
    kel::decode::MimeText::looksLikeMessage(text);
    kel::decode::MimeText::looksLikeMbox(text);
    return 0;
}
