// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a deflate-coded body: decoded within the bound or refused, and
// the same through the coding's name.
#include "FuzzSupport.h"
#include "cache/BodyDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::fuzz::InputCursor in(kel::fuzz::bytesOf(data, size));
    const std::size_t maxBytes = std::size_t{in.byte()} << 10;
    const std::string_view body = in.rest();
    const auto decoded = kel::BodyDecoder::inflate(body, maxBytes);
    kel::fuzz::check(!decoded || decoded->size() <= maxBytes, "decoded beyond the bound");
    kel::fuzz::check(kel::BodyDecoder::decode(body, "deflate", maxBytes) == decoded,
                     "decoding by name differs");
    return 0;
}
