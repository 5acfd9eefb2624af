// SPDX-License-Identifier: GPL-3.0-or-later
#include "CacheFixtures.h"

#include "cache/FirefoxCache2.h"

#include <brotli/encode.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <zlib.h>

namespace kel::test {

namespace {

// windowBits picks the wrapper, as in zlib: 16 + MAX_WBITS gives gzip, MAX_WBITS gives zlib and a
// negative value gives bare deflate. A buffer of deflateBound bytes lets one Z_FINISH call
// complete, and anything short of Z_STREAM_END throws.
std::string deflateWith(std::string_view data, int windowBits) {
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    // Trimmed to the bytes actually written before the stream is freed.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

// Low byte first; 0x12345678 is written as 78 56 34 12.
void putLe32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putLe64(std::string& s, std::uint64_t v) {
    putLe32(s, static_cast<std::uint32_t>(v));
    putLe32(s, static_cast<std::uint32_t>(v >> 32));
}
// High byte first; 0x12345678 is written as 12 34 56 78.
void putBe32(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putBe16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v & 0xFF);
}

// crc32(0, Z_NULL, 0) gives zlib's starting value, so the result is the standard CRC-32 of data.
std::uint32_t crcOf(std::string_view data) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                            reinterpret_cast<const Bytef*>(data.data()),
                                            static_cast<uInt>(data.size())));
}

// Always 24 bytes: an 8-byte magic, then flags, CRC, stream size and a zero word, each
// little-endian.
std::string eofRecord(std::uint32_t flags, std::uint32_t crc, std::uint32_t streamSize) {
    std::string s;
    putLe64(s, 0xf4fa6f45970d41d8ULL);
    putLe32(s, flags);
    putLe32(s, crc);
    putLe32(s, streamSize);
    putLe32(s, 0);
    return s;
}

// Fills the digits from the right and stops once n is zero, so leading zeros stay; for example, n
// = 0x1f with 4 digits gives "001f". Bits that do not fit in the digits are dropped.
std::string hexName(unsigned n, std::size_t digits, bool upper) {
    std::string s(digits, '0');
    const char* hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    for (std::size_t i = digits; i-- > 0 && n != 0; n >>= 4)
        s[i] = hex[n & 0xF];
    return s;
}

} // namespace

std::string gzipped(std::string_view data) {
    return deflateWith(data, 16 + MAX_WBITS);
}
std::string zlibDeflated(std::string_view data) {
    return deflateWith(data, MAX_WBITS);
}
std::string rawDeflated(std::string_view data) {
    return deflateWith(data, -MAX_WBITS);
}

std::string brotlied(std::string_view data) {
    // BrotliEncoderCompress reads the buffer size from size and overwrites it with the compressed
    // length, which the resize then keeps.
    std::string out(BrotliEncoderMaxCompressedSize(data.size()) + 16, '\0');
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                               data.size(), reinterpret_cast<const uint8_t*>(data.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        throw std::runtime_error("brotli");
    out.resize(size);
    return out;
}

std::string ChromiumEntry::key() const {
    const std::size_t host = url.find('/', url.find("://") + 3);
    const std::string site = url.substr(0, host);
    return "1/0/_dk_" + site + " " + site + " " + url;
}

std::string ChromiumEntry::file() const {
    // The status line and each "Name: value" end with a NUL, and one more NUL ends the list.
    std::string headers = status + '\0';
    for (const auto& [name, value] : fields)
        headers += name + ": " + value + '\0';
    headers += '\0';

    // The pickled response info: flags, extra flags, three times, headers.
    std::string payload;
    const std::uint32_t flags = 3U | (1U << 31) | (truncatedFlag ? 1U << 12 : 0U);
    putLe32(payload, flags);
    putLe32(payload, 1U << 2);
    putLe64(payload, 13350000000000000ULL);
    putLe64(payload, 13350000000100000ULL);
    putLe64(payload, 13350000000100000ULL);
    putLe32(payload, static_cast<std::uint32_t>(headers.size()));
    payload += headers;
    // Pads the headers to a multiple of 4 bytes; 10 header bytes get 2 zero bytes.
    payload.append((4 - headers.size() % 4) % 4, '\0');
    std::string stream0;
    putLe32(stream0, static_cast<std::uint32_t>(payload.size()));
    stream0 += payload;

    const std::string k = key();
    // Layout: a header giving the key length, the key, the body, the body's EOF record, the
    // length-prefixed response info, 32 optional key-hash bytes, and the response info's EOF
    // record with its CRC and size.
    std::string f;
    putLe64(f, 0xfcfb6d1ba7725c30ULL);
    putLe32(f, 5);
    putLe32(f, static_cast<std::uint32_t>(k.size()));
    putLe32(f, 0x12345678);
    putLe32(f, 0);
    f += k;
    f += body;
    // The body's record carries a CRC only when bodyCrc is set, with flag 1 to say so.
    f += eofRecord(bodyCrc ? 1 : 0, bodyCrc ? crcOf(body) : 0, 0);
    f += stream0;
    if (keySha256)
        f.append(32, '\x5a');
    // Flag 2 is added when the 32 key-hash bytes precede this record.
    f += eofRecord(1U | (keySha256 ? 2U : 0U), crcOf(stream0),
                   static_cast<std::uint32_t>(stream0.size()));
    return f;
}

std::string FirefoxEntry::file() const {
    // Elements are NUL-terminated name and value pairs; request-method and response-head are
    // written only when responseHead is set, before any extra elements.
    std::string elements;
    if (responseHead) {
        std::string head = status + "\r\n";
        for (const auto& [name, value] : fields)
            head += name + ": " + value + "\r\n";
        elements += "request-method";
        elements += '\0';
        elements += "GET";
        elements += '\0';
        elements += "response-head";
        elements += '\0';
        elements += head;
        elements += '\0';
    }
    for (const auto& [name, value] : extraElements) {
        elements += name;
        elements += '\0';
        elements += value;
        elements += '\0';
    }

    // One 16-bit hash per kChunkSize chunk of the body (none for an empty body), then eight
    // big-endian words, the key, a NUL and the elements.
    std::string meta; // everything the metadata hash covers
    const std::size_t chunk = FirefoxCache2::kChunkSize;
    for (std::size_t at = 0; at < body.size(); at += chunk) {
        putBe16(meta, static_cast<std::uint16_t>(
                          FirefoxCache2::hash(std::string_view(body).substr(at, chunk)) & 0xFFFF));
    }
    for (std::uint32_t v : {version, 1U, 1700000000U, 1700000000U, 1000U, 0xFFFFFFFFU,
                            static_cast<std::uint32_t>(key.size()), 0U})
        putBe32(meta, v);
    meta += key;
    meta += '\0';
    meta += elements;

    // The body comes first, then the metadata hash and the metadata, then the version word for
    // version 4 or later. The last word is the body length, which is also where the metadata
    // starts, with the top bit set when encrypted.
    std::string f = body;
    putBe32(f, FirefoxCache2::hash(meta));
    f += meta;
    if (version >= 4)
        putBe32(f, version);
    putBe32(f, static_cast<std::uint32_t>(body.size()) | (encrypted ? 0x80000000U : 0U));
    return f;
}

CacheHome::CacheHome() {
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the created folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelcache-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp");
    m_path = pattern;
}

CacheHome::~CacheHome() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ec);
}

// Creates browser/profile/Cache/Cache_Data under the temporary folder and returns that path.
std::string CacheHome::chromiumFolder(std::string_view browser, std::string_view profile) const {
    const std::string folder =
        m_path + "/" + std::string(browser) + "/" + std::string(profile) + "/Cache/Cache_Data";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string CacheHome::firefoxFolder(std::string_view profile) const {
    const std::string folder =
        m_path + "/mozilla/firefox/" + std::string(profile) + "/cache2/entries";
    std::filesystem::create_directories(folder);
    return folder;
}

void writeFile(const std::string& path, std::string_view bytes) {
    // Parent folders are created first, and an existing file is truncated; a failed write throws.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Removes a "[" plus 16 lowercase hex digits plus "]" tag at the last '[';
// "news[0123456789abcdef].htm" gives "news.htm". A name without such a tag, including one with
// uppercase hex, comes back unchanged.
std::string cachedName(const std::string& path) {
    constexpr std::size_t kTagDigits = 16;
    const std::string name = baseName(path);
    const std::size_t open = name.rfind('[');
    if (open == std::string::npos || name.size() < open + kTagDigits + 2 ||
        name[open + kTagDigits + 1] != ']')
        return name;
    const std::string tag = name.substr(open + 1, kTagDigits);
    if (tag.find_first_not_of("0123456789abcdef") != std::string::npos)
        return name;
    return name.substr(0, open) + name.substr(open + kTagDigits + 2);
}

// Sixteen lowercase hex digits plus "_0"; 1 gives "0000000000000001_0".
std::string chromiumFileName(unsigned n) {
    return hexName(n, 16, false) + "_0";
}
// Forty uppercase hex digits; 255 gives 38 zeros followed by "FF".
std::string firefoxFileName(unsigned n) {
    return hexName(n, 40, true);
}

} // namespace kel::test
