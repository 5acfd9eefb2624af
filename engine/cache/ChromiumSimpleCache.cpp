// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/ChromiumSimpleCache.h"

#include "cache/ResponseHead.h"

#include <cstdint>
#include <zlib.h>

namespace kel {

namespace {

constexpr std::uint64_t kInitialMagic = 0xfcfb6d1ba7725c30ULL;
constexpr std::uint64_t kFinalMagic = 0xf4fa6f45970d41d8ULL;
// keyLength accepts only this entry version; any other rejects the whole file.
constexpr std::uint32_t kEntryVersion = 5;
constexpr std::uint32_t kEofHasCrc32 = 1U << 0;
constexpr std::uint32_t kEofHasKeySha256 = 1U << 1;
constexpr std::size_t kKeySha256Size = 32;

// Response-info flags of the pickled stream 0.
constexpr std::uint32_t kInfoVersionMask = 0xFF;
constexpr std::uint32_t kInfoMinVersion = 3;
constexpr std::uint32_t kInfoTruncated = 1U << 12;
constexpr std::uint32_t kInfoHasExtraFlags = 1U << 31;
constexpr std::uint32_t kExtraHasOriginalResponseTime = 1U << 2;

// Byte at `at` is least significant: 01 00 00 00 gives 1. There is no bounds check, so the caller
// must leave four bytes from `at`.
std::uint32_t le32(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

std::uint64_t le64(std::string_view s, std::size_t at) {
    return le32(s, at) | (static_cast<std::uint64_t>(le32(s, at + 4)) << 32);
}

// zlib's crc32 takes a uInt length, so large data is fed in pieces of at most 2^30 bytes.
std::uint32_t crc32Of(std::string_view data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (!data.empty()) {
        const auto n = static_cast<uInt>(std::min<std::size_t>(data.size(), 1U << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), n);
        data.remove_prefix(n);
    }
    return static_cast<std::uint32_t>(crc);
}

struct EofRecord {
    std::uint32_t flags = 0;
    std::uint32_t crc = 0;
    std::uint32_t streamSize = 0;
};

// Layout of an end record: the 8-byte tag, then flags, CRC and stream size at offsets 8, 12 and
// 16; the caller must leave kEofSize bytes from `at`.
std::optional<EofRecord> eofAt(std::string_view file, std::size_t at) {
    if (le64(file, at) != kFinalMagic)
        return std::nullopt;
    return EofRecord{le32(file, at + 8), le32(file, at + 12), le32(file, at + 16)};
}

bool crcMatches(const EofRecord& eof, std::string_view data) {
    // A record without the CRC flag accepts its stream unchecked.
    return (eof.flags & kEofHasCrc32) == 0 || crc32Of(data) == eof.crc;
}

// Reads base::Pickle fields: 4-byte aligned, after a 4-byte payload size.
class PickleReader {
public:
    explicit PickleReader(std::string_view pickle) {
        // The declared payload size must fit in the bytes after it; otherwise the reader starts
        // failed and every read gives 0 or an empty view.
        if (pickle.size() >= 4 && le32(pickle, 0) <= pickle.size() - 4)
            m_payload = pickle.substr(4, le32(pickle, 0));
        else
            m_failed = true;
    }
    bool failed() const { return m_failed; }
    std::uint32_t u32() {
        if (!need(4))
            return 0;
        const std::uint32_t v = le32(m_payload, m_pos);
        m_pos += 4;
        return v;
    }
    void skip64() {
        if (need(8))
            m_pos += 8;
    }
    std::string_view bytes() {
        const std::uint32_t length = u32();
        // Once failed, every later read gives an empty view, so one check of failed() after the
        // last read covers all of them.
        if (m_failed || length > 0x7fffffffU || !need(length))
            return {};
        const std::string_view v = m_payload.substr(m_pos, length);
        // Fields are padded to 4 bytes: a length of 5 moves on by 8. The clamp keeps m_pos within
        // the payload when the last padding runs past it.
        m_pos += (static_cast<std::size_t>(length) + 3) & ~std::size_t{3};
        m_pos = std::min(m_pos, m_payload.size());
        return v;
    }

private:
    bool need(std::size_t n) {
        // m_pos never exceeds the payload size, so this subtraction cannot wrap.
        if (m_failed || m_payload.size() - m_pos < n)
            m_failed = true;
        return !m_failed;
    }
    std::string_view m_payload;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace

bool ChromiumSimpleCache::isEntryFileName(std::string_view name) {
    // Exactly 16 lower-case hex digits, then "_0"; upper-case digits are rejected.
    if (name.size() != 18 || name.substr(16) != "_0")
        return false;
    for (char c : name.substr(0, 16)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::optional<std::size_t> ChromiumSimpleCache::keyLength(std::string_view header) {
    if (header.size() < kHeaderSize || le64(header, 0) != kInitialMagic ||
        le32(header, 8) != kEntryVersion)
        return std::nullopt;
    // Header layout: tag at 0, version at 8, key length at 12.
    return le32(header, 12);
}

std::string_view ChromiumSimpleCache::urlOfKey(std::string_view key) {
    // Splits at the last space, so a key without one is returned whole.
    const std::size_t space = key.rfind(' ');
    return space == std::string_view::npos ? key : key.substr(space + 1);
}

std::optional<CacheEntry> ChromiumSimpleCache::parse(std::string_view file) {
    const auto keyLen = keyLength(file);
    // The key must leave room for two end records; the size test comes first so the subtraction
    // cannot wrap.
    if (!keyLen || file.size() < kHeaderSize + 2 * kEofSize ||
        *keyLen > file.size() - kHeaderSize - 2 * kEofSize)
        return std::nullopt;
    const std::size_t stream1Begin = kHeaderSize + *keyLen;

    // The end record of stream 0 closes the file; everything else is found
    // by walking back from it.
    const auto eof0 = eofAt(file, file.size() - kEofSize);
    if (!eof0)
        return std::nullopt;
    const std::size_t tail = kEofSize + ((eof0->flags & kEofHasKeySha256) ? kKeySha256Size : 0);
    // Example: a 200-byte file with a 10-byte key has stream 1 at 34 and room 142. With no key
    // hash the tail is 24, so streamSize may be at most 118, giving stream 0 at 58, the stream-1
    // record at 34 and an empty stream 1. Larger sizes are rejected, which keeps eof1At at or
    // after stream1Begin.
    const std::size_t room = file.size() - stream1Begin - kEofSize;
    if (tail > room || eof0->streamSize > room - tail)
        return std::nullopt;
    const std::size_t stream0Begin = file.size() - tail - eof0->streamSize;
    const std::string_view stream0 = file.substr(stream0Begin, eof0->streamSize);
    const std::size_t eof1At = stream0Begin - kEofSize;
    const auto eof1 = eofAt(file, eof1At);
    if (!eof1)
        return std::nullopt;
    const std::string_view stream1 = file.substr(stream1Begin, eof1At - stream1Begin);
    if (!crcMatches(*eof0, stream0) || !crcMatches(*eof1, stream1))
        return std::nullopt;

    PickleReader info(stream0);
    // Fields are read in pickle order: flags, extra flags only when flagged, two times, an
    // optional third time, then the headers.
    const std::uint32_t flags = info.u32();
    const std::uint32_t extraFlags = (flags & kInfoHasExtraFlags) ? info.u32() : 0;
    info.skip64(); // request time
    info.skip64(); // response time
    if (extraFlags & kExtraHasOriginalResponseTime)
        info.skip64();
    const std::string_view headers = info.bytes();
    // The failure test comes after all reads, since a failed reader hands back empty headers
    // rather than stopping.
    if (info.failed() || (flags & kInfoVersionMask) < kInfoMinVersion)
        return std::nullopt;
    const ResponseHead head = ResponseHead::parse(headers);
    if (head.status() < 0)
        return std::nullopt;

    CacheEntry entry;
    entry.url = urlOfKey(file.substr(kHeaderSize, *keyLen));
    const long long declared = head.contentLength();
    // Ordinary means not truncated, a status that carries a body, and a Content-Length that is
    // negative or equals the body's size.
    entry.ordinary = (flags & kInfoTruncated) == 0 && head.hasBodyStatus() &&
                     (declared < 0 || static_cast<unsigned long long>(declared) == stream1.size());
    entry.contentEncoding = head.field("Content-Encoding");
    entry.contentType = head.field("Content-Type");
    entry.body = stream1;
    return entry;
}

} // namespace kel
