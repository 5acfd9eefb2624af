// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecodeFeed.h"

#include "FuzzSupport.h"
#include "decode/StringSink.h"

#include <algorithm>

namespace kel::fuzz {

namespace {

using kel::decode::TextSink;

// Each call builds a new stage over its own StringSink, so the two passes of decodeCheckingChunks
// share no state; after end() the sink must have counted exactly one end, or the run aborts.
std::string decodeWith(const StageMaker& make, const std::function<void(TextSink&)>& feed) {
    kel::decode::StringSink sink;
    const std::unique_ptr<TextSink> stage = make(sink);
    feed(*stage);
    stage->end();
    check(sink.ends == 1, "the end did not reach the next stage exactly once");
    return std::move(sink.collected);
}

void writeInPieces(TextSink& stage, std::string_view text, unsigned maxChunk, unsigned seed) {
    unsigned state = seed * 2654435761u + 1;
    while (!text.empty()) {
        state = state * 1103515245u + 12345u;
        // When three bits of the state are all clear, an empty write goes ahead of the next piece.
        if ((state & 0x700u) == 0)
            stage.write({});
        // Piece sizes run from 1 to maxChunk + 1, cut to what is left; with maxChunk 0, every
        // piece is one byte.
        const std::size_t n =
            std::min<std::size_t>(1 + (state >> 16) % (maxChunk + 1), text.size());
        stage.write(text.substr(0, n));
        text.remove_prefix(n);
    }
}

} // namespace

// The line feed is not counted, and a last line without one counts at its full length: "ab\ncde"
// with length 3 gives true.
bool hasLineOfAtLeast(std::string_view text, std::size_t length) {
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        if (std::min(lf, text.size()) >= length)
            return true;
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    }
    return false;
}

std::string decodeCheckingChunks(const StageMaker& make, std::string_view text, unsigned maxChunk,
                                 unsigned seed, std::size_t lineMax) {
    std::string whole = decodeWith(make, [text](TextSink& stage) { stage.write(text); });
    if (lineMax > 0 && hasLineOfAtLeast(text, lineMax))
        return whole;
    const std::string pieces =
        decodeWith(make, [&](TextSink& stage) { writeInPieces(stage, text, maxChunk, seed); });
    check(pieces == whole, "decoding in pieces differs from decoding the whole text");
    return whole;
}

} // namespace kel::fuzz
