// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a Chromium simple-cache entry file: parsed or refused, and
// what is parsed holds a body a decoder may be given.
#include "FuzzSupport.h"
#include "cache/BodyDecoder.h"
#include "cache/ChromiumSimpleCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = kel::fuzz::bytesOf(data, size);
    if (const auto keyLength = kel::ChromiumSimpleCache::keyLength(bytes.substr(0, 24)))
        (void)kel::ChromiumSimpleCache::urlOfKey(bytes.substr(24, *keyLength));
    if (const auto entry = kel::ChromiumSimpleCache::parse(bytes); entry && entry->ordinary)
        (void)kel::BodyDecoder::decode(entry->body, entry->contentEncoding, 1 << 20);
    return 0;
}
