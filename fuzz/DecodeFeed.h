// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kel::fuzz {

// Builds a fresh decoding stage (or pipeline) that writes into next.
using StageMaker =
    std::function<std::unique_ptr<kel::decode::TextSink>(kel::decode::TextSink& next)>;

// Decodes text written to a fresh stage in one piece, then in pieces of
// random sizes up to maxChunk (an empty one now and then, drawn from seed),
// and checks that the stages stream: both give the same text, and the end
// reaches the next stage once. Returns the decoded text. Where
// lineMax is given, texts with a line that long are only decoded (stages
// judge such lines in parts, wherever the pieces cut them).
std::string decodeCheckingChunks(const StageMaker& make, std::string_view text, unsigned maxChunk,
                                 unsigned seed, std::size_t lineMax);

// Whether text has a line (up to a line feed) of at least length bytes.
bool hasLineOfAtLeast(std::string_view text, std::size_t length);

} // namespace kel::fuzz
