// SPDX-License-Identifier: GPL-3.0-or-later
// Office and e-book markup: the text without its tags is the same whether
// the markup comes whole or in pieces of random sizes, and it is never more
// than twice as long (a separator per tag, attribute values once more).
#include "DecodeFeed.h"
#include "FuzzSupport.h"
#include "document/MarkupText.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::fuzz::InputCursor in(kel::fuzz::bytesOf(data, size));
    const unsigned maxChunk = in.byte();
    const unsigned seed = in.byte();
    const std::string_view markup = in.rest();
    const std::string text = kel::fuzz::decodeCheckingChunks(
        [](kel::decode::TextSink& next) {
            return std::make_unique<kel::document::MarkupText>(next);
        },
        markup, maxChunk, seed, 0);
    kel::fuzz::check(text.size() <= 2 * markup.size() + 2, "text longer than twice the markup");
    return 0;
}
