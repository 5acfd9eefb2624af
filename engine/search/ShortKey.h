#pragma once

#include <absl/container/flat_hash_set.h>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "search/HugePageAllocator.h"
#include "text/SameBytes.h"
#include "text/StringHash.h"

namespace kel {

// A hash-set key that keeps a text of up to 27 bytes inside itself, and so
// inside the table's slot: looking up a short address touches no memory
// outside the table. Longer texts are kept by pointer and must outlive the
// key. It also carries the text's position in the list it was taken from.
class ShortKey {
public:
    static constexpr std::size_t kInline = 27;
    explicit ShortKey(std::string_view text, std::uint32_t position = 0) : m_position(position) {
        if (text.size() <= kInline) {
            m_inlineSize = static_cast<std::uint8_t>(text.size());
            std::memcpy(m_bytes.data(), text.data(), text.size());
        } else {
            m_inlineSize = kLong;
            const char* data = text.data();
            const auto size = static_cast<std::uint64_t>(text.size());
            std::memcpy(m_bytes.data(), &data, sizeof data);
            std::memcpy(m_bytes.data() + sizeof data, &size, sizeof size);
        }
    }
    std::string_view view() const {
        if (m_inlineSize != kLong)
            return {m_bytes.data(), m_inlineSize};
        const char* data = nullptr;
        std::uint64_t size = 0;
        std::memcpy(&data, m_bytes.data(), sizeof data);
        std::memcpy(&size, m_bytes.data() + sizeof data, sizeof size);
        return {data, static_cast<std::size_t>(size)};
    }
    std::uint32_t position() const { return m_position; }

private:
    static constexpr std::uint8_t kLong = 0xFF;
    std::array<char, kInline> m_bytes{};
    std::uint8_t m_inlineSize = 0;
    std::uint32_t m_position = 0;
};
static_assert(sizeof(ShortKey) == 32, "one key, a quarter of a cache line");

// A text with its StringHash worked out once: look-ups and insertions by
// such a key never hash the text again.
struct HashedText {
    std::string_view text;
    std::size_t hash = 0;
};

struct ShortKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return StringHash{}(text); }
    std::size_t operator()(const HashedText& key) const { return key.hash; }
    std::size_t operator()(const ShortKey& key) const { return StringHash{}(key.view()); }
};

struct ShortKeyEq {
    using is_transparent = void;
    static std::string_view text(std::string_view v) { return v; }
    static std::string_view text(const ShortKey& k) { return k.view(); }
    static std::string_view text(const HashedText& k) { return k.text; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        const std::string_view x = text(a);
        const std::string_view y = text(b);
        return x.size() == y.size() && sameBytes(x.data(), y.data(), x.size());
    }
};

// Large sets live on huge pages: see HugePageAllocator.
using ShortKeySet = absl::flat_hash_set<ShortKey, ShortKeyHash, ShortKeyEq, HugePageAllocator<ShortKey>>;

// Below this many slots a set sits in the caches and prefetching it only
// costs the extra hashing; above, look-ups wait on memory.
inline constexpr std::size_t kPrefetchFromCapacity = 8192;

} // namespace kel
