// Any bytes as a Firefox cache2 entry file: parsed or refused, and what is
// parsed holds a body a decoder may be given.
#include "FuzzSupport.h"
#include "cache/BodyDecoder.h"
#include "cache/FirefoxCache2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = kel::fuzz::bytesOf(data, size);
    (void)kel::FirefoxCache2::urlOfKey(bytes);
    if (const auto entry = kel::FirefoxCache2::parse(bytes); entry && entry->ordinary)
        (void)kel::BodyDecoder::decode(entry->body, entry->contentEncoding, 1 << 20);
    return 0;
}
