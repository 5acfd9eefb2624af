// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a Firefox cache2 entry file: parsed or refused, and what is
// parsed holds a body a decoder may be given. With the first byte odd, the
// rest first gets the hashes the browser would have written, so that
// mutations reach the elements behind the integrity checks.
#include "FuzzSupport.h"
#include "cache/BodyDecoder.h"
#include "cache/FirefoxCache2.h"

namespace {

std::uint32_t be32(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

void putBe(std::string& s, std::size_t at, std::uint32_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>(v >> (8 * (bytes - 1 - i)));
}

void fixHashes(std::string& file) {
    if (file.size() < 8)
        return;
    const bool trailerVersion = be32(file, file.size() - 8) == 4;
    const std::size_t trailerSize = trailerVersion ? 8 : 4;
    const std::size_t metaOffset = be32(file, file.size() - 4) & 0x7fffffffU;
    if (metaOffset > file.size() - trailerSize)
        return;
    const std::size_t metaSize = file.size() - trailerSize - metaOffset;
    const std::size_t chunk = kel::FirefoxCache2::kChunkSize;
    const std::size_t hashCount = (metaOffset + chunk - 1) / chunk;
    if (metaSize < 4 + 2 * hashCount)
        return;
    for (std::size_t i = 0; i < hashCount; ++i) {
        const std::string_view body =
            std::string_view(file).substr(i * chunk, std::min(chunk, metaOffset - i * chunk));
        putBe(file, metaOffset + 4 + 2 * i, kel::FirefoxCache2::hash(body) & 0xFFFFU, 2);
    }
    putBe(file, metaOffset,
          kel::FirefoxCache2::hash(std::string_view(file).substr(metaOffset + 4, metaSize - 4)), 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::fuzz::InputCursor in(kel::fuzz::bytesOf(data, size));
    const bool withHashes = (in.byte() & 1) != 0;
    std::string file(in.rest());
    if (withHashes)
        fixHashes(file);
    (void)kel::FirefoxCache2::urlOfKey(file);
    if (const auto entry = kel::FirefoxCache2::parse(file); entry && entry->ordinary)
        (void)kel::BodyDecoder::decode(entry->body, entry->contentEncoding, 1 << 20);
    return 0;
}
