// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/FirefoxCache2.h"

#include "cache/ResponseHead.h"

#include <string>

namespace kel {

namespace {

constexpr std::size_t kHeaderSizeV1 = 28; // version 1 had no flags field
constexpr std::size_t kHeaderSize = 32;
constexpr std::uint32_t kTrailerVersion = 4;
constexpr std::uint32_t kEncryptedFlag = 0x80000000U;

// The first byte is most significant: 00 00 01 00 gives 256. The caller must leave four bytes from
// `at`.
std::uint32_t be32(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

std::uint16_t be16(std::string_view s, std::size_t at) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(s[at]) << 8) |
                                      static_cast<unsigned char>(s[at + 1]));
}

// Every step updates a, b and c in place. The order and the shift amounts are part of the hash
// value, so any change makes every stored hash fail to match.
void mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
    a -= b;
    a -= c;
    a ^= (c >> 13);
    b -= c;
    b -= a;
    b ^= (a << 8);
    c -= a;
    c -= b;
    c ^= (b >> 13);
    a -= b;
    a -= c;
    a ^= (c >> 12);
    b -= c;
    b -= a;
    b ^= (a << 16);
    c -= a;
    c -= b;
    c ^= (b >> 5);
    a -= b;
    a -= c;
    a ^= (c >> 3);
    b -= c;
    b -= a;
    b ^= (a << 10);
    c -= a;
    c -= b;
    c ^= (b >> 15);
}

// "1;<offset>,<type>": where alternative data (compiled scripts) begins.
std::optional<std::size_t> altDataOffset(std::string_view info) {
    if (info.substr(0, 2) != "1;")
        return std::nullopt;
    std::size_t offset = 0;
    std::size_t i = 2;
    for (; i < info.size() && info[i] >= '0' && info[i] <= '9'; ++i) {
        // The limit is checked before multiplying, so the offset cannot overflow; "1;123,js" gives
        // 123.
        if (offset > (std::size_t{1} << 40))
            return std::nullopt;
        offset = offset * 10 + static_cast<std::size_t>(info[i] - '0');
    }
    // There must be at least one digit and a comma after it: "1;" and "1;12" are both rejected.
    if (i == 2 || i >= info.size() || info[i] != ',')
        return std::nullopt;
    return offset;
}

} // namespace

bool FirefoxCache2::isEntryFileName(std::string_view name) {
    // Exactly 40 upper-case hex digits; lower-case ones are rejected.
    if (name.size() != 40)
        return false;
    for (char c : name) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

std::uint32_t FirefoxCache2::hash(std::string_view data) {
    auto byte = [&data](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i]));
    };
    // Words are read little-endian whatever the host's byte order.
    auto word = [&byte](std::size_t i) {
        return byte(i) | (byte(i + 1) << 8) | (byte(i + 2) << 16) | (byte(i + 3) << 24);
    };
    std::uint32_t a = 0x9e3779b9U;
    std::uint32_t b = a;
    std::uint32_t c = 0;
    std::size_t i = 0;
    // Consumes 12-byte blocks while at least 12 bytes remain; 25 bytes give two blocks and one
    // tail byte. Written as size minus i, the test cannot wrap.
    for (; data.size() - i >= 12; i += 12) {
        a += word(i);
        b += word(i + 4);
        c += word(i + 8);
        mix(a, b, c);
    }
    // The length is added even for empty input, which still goes through the final mix.
    c += static_cast<std::uint32_t>(data.size());
    // The low byte of c holds the length, so the tail's bytes 8..10 go above it.
    const std::size_t left = data.size() - i;
    for (std::size_t k = 0; k < left; ++k) {
        const std::uint32_t v = byte(i + k);
        if (k < 4)
            a += v << (8 * k);
        else if (k < 8)
            b += v << (8 * (k - 4));
        else
            c += v << (8 * (k - 7));
    }
    mix(a, b, c);
    return c;
}

std::optional<std::string_view> FirefoxCache2::urlOfKey(std::string_view key) {
    std::size_t pos = 0;
    while (pos < key.size()) {
        if (key[pos] == ':')
            return key.substr(pos + 1);
        ++pos;
        // A tag's value runs to the next single comma; ",," is an escaped comma.
        while (pos < key.size()) {
            if (key[pos] == ',') {
                if (pos + 1 < key.size() && key[pos + 1] == ',') {
                    pos += 2;
                    continue;
                }
                break;
            }
            ++pos;
        }
        // A tag list that runs out before any ':' has no URL.
        if (pos >= key.size())
            return std::nullopt;
        ++pos;
    }
    return std::nullopt;
}

std::optional<CacheEntry> FirefoxCache2::parse(std::string_view file) {
    // Since version 4 the file ends with the version and then the offset,
    // whose top bit marks an encrypted entry; before, with the offset alone.
    // A metadata block never ends in 00 00 00 04, so the two cannot be mixed up.
    if (file.size() < 4)
        return std::nullopt;
    const std::uint32_t offsetWord = be32(file, file.size() - 4);
    // Checks whether the version sits just before the offset word; files shorter than 8 bytes can
    // only have the old trailer.
    const bool trailerVersion = file.size() >= 8 && be32(file, file.size() - 8) == kTrailerVersion;
    if (trailerVersion && (offsetWord & kEncryptedFlag) != 0)
        return std::nullopt; // readable only with the browser's key
    const std::size_t trailerSize = trailerVersion ? 8 : 4;
    // The body starts at byte 0, so the metadata offset is also the body's length.
    const std::size_t metaOffset = offsetWord;
    if (metaOffset > file.size() - trailerSize)
        return std::nullopt;
    const std::string_view meta = file.substr(metaOffset, file.size() - trailerSize - metaOffset);
    // One 16-bit hash per 256 KiB of body, rounded up: a 300000-byte body has 2 and an empty body
    // none.
    const std::size_t hashCount = (metaOffset + kChunkSize - 1) / kChunkSize;
    // Metadata layout: the 4-byte self hash, two bytes per chunk hash, then the header.
    const std::size_t headerAt = 4 + 2 * hashCount;
    if (meta.size() < headerAt + kHeaderSizeV1)
        return std::nullopt;
    const std::uint32_t version = be32(meta, headerAt);
    // The new trailer requires header version 4; the old one allows versions 1 to 3.
    if (trailerVersion ? version != kTrailerVersion : (version < 1 || version > 3))
        return std::nullopt;
    const std::size_t keyAt = headerAt + (version == 1 ? kHeaderSizeV1 : kHeaderSize);
    // The key size is always read at header offset 24; kHeaderSizeV1 allows for it in both
    // versions.
    const std::size_t keySize = be32(meta, headerAt + 24);
    // The test uses >= so the key always leaves a byte for its NUL terminator, which is checked
    // next.
    if (keyAt > meta.size() || keySize >= meta.size() - keyAt)
        return std::nullopt;
    const std::size_t elementsAt = keyAt + keySize + 1;
    if (meta[elementsAt - 1] != '\0')
        return std::nullopt;
    // The self hash covers the whole metadata after its own 4 bytes, up to the trailer.
    if (hash(meta.substr(4)) != be32(meta, 0))
        return std::nullopt;
    for (std::size_t i = 0; i < hashCount; ++i) {
        const std::string_view chunk = file.substr(i * kChunkSize, kChunkSize);
        // Each chunk is cut at the metadata offset, so the last chunk hashes only body bytes; only
        // the low 16 bits are stored.
        if ((hash(chunk.substr(0, std::min(chunk.size(), metaOffset - i * kChunkSize))) &
             0xFFFFU) != be16(meta, 4 + 2 * i))
            return std::nullopt;
    }

    // Elements: name NUL value NUL, the last one ending the metadata.
    std::string_view elements = meta.substr(elementsAt);
    std::optional<std::string_view> responseHead;
    std::optional<std::string_view> altData;
    // A later element of the same name overrides an earlier one. A name or value without its
    // closing NUL rejects the file.
    while (!elements.empty()) {
        const std::size_t nameEnd = elements.find('\0');
        if (nameEnd == std::string_view::npos)
            return std::nullopt;
        const std::size_t valueEnd = elements.find('\0', nameEnd + 1);
        if (valueEnd == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = elements.substr(0, nameEnd);
        const std::string_view value = elements.substr(nameEnd + 1, valueEnd - nameEnd - 1);
        if (name == "response-head")
            responseHead = value;
        else if (name == "alt-data")
            altData = value;
        elements.remove_prefix(valueEnd + 1);
    }

    const auto url = urlOfKey(meta.substr(keyAt, keySize));
    if (!url)
        return std::nullopt;
    std::size_t bodySize = metaOffset;
    if (altData) {
        const auto offset = altDataOffset(*altData);
        // An alt-data offset past the body rejects the entry; otherwise the body ends where the
        // alternative data begins.
        if (!offset || *offset > metaOffset)
            return std::nullopt;
        bodySize = *offset;
    }

    CacheEntry entry;
    entry.url = *url;
    // Without a response head, the ordinary, encoding and type fields stay as CacheEntry
    // initialises them.
    if (responseHead) {
        const ResponseHead head = ResponseHead::parse(*responseHead);
        const long long declared = head.contentLength();
        entry.ordinary = head.hasBodyStatus() &&
                         (declared < 0 || static_cast<unsigned long long>(declared) == bodySize);
        entry.contentEncoding = head.field("Content-Encoding");
        entry.contentType = head.field("Content-Type");
    }
    entry.body = file.substr(0, bodySize);
    return entry;
}

} // namespace kel
