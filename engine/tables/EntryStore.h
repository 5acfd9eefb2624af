// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace kel {

// The entries of a list, each stored as its position in the list, its size
// and its bytes, one after the other in a few large blocks, and known by a
// 32-bit reference. An index that keeps references reaches an entry's
// position and bytes with one look into memory, where a list of strings
// takes two, and no entry costs an allocation of its own. Blocks grow from
// 4 KiB to 4 MiB (a longer entry gets a block of its own size) and never
// move: views of an entry stay valid until the store is cleared or
// destroyed, also when it is moved. Reference 0 names no entry.
class EntryStore {
public:
    using Ref = std::uint32_t;

    EntryStore() = default;
    EntryStore(const EntryStore& other);
    EntryStore(EntryStore&& other) noexcept;
    EntryStore& operator=(const EntryStore& other);
    EntryStore& operator=(EntryStore&& other) noexcept;
    ~EntryStore();

    // Throws std::length_error when the references run out (16 GiB of
    // entries), std::bad_alloc without memory; the store is then unchanged.
    Ref add(std::string_view text, std::uint32_t position);

    std::string_view text(Ref ref) const {
        const char* record = recordOf(ref);
        return {record + kHeader, load(record + sizeof(std::uint32_t))};
    }
    std::uint32_t position(Ref ref) const { return load(recordOf(ref)); }
    void setPosition(Ref ref, std::uint32_t position) {
        std::memcpy(recordOf(ref), &position, sizeof position);
    }
    // Where the entry lies, for a prefetch.
    const char* address(Ref ref) const { return recordOf(ref); }
    // Prefetches the entry's record as far as a text of that size reaches:
    // a record often spans two cache lines. Inlined by force, as a function
    // that only prefetches would otherwise be dropped.
    [[gnu::always_inline]] void prefetch(Ref ref, std::size_t size) const {
        const char* record = recordOf(ref);
        __builtin_prefetch(record);
        __builtin_prefetch(record + kHeader + size - 1);
    }

    void clear();

private:
    static constexpr std::size_t kHeader = 2 * sizeof(std::uint32_t);
    static constexpr std::size_t kUnit = 4;     // records start on 4 bytes
    static constexpr unsigned kOffsetBits = 20; // units within a block
    static constexpr std::size_t kFirst = 4096;
    static constexpr std::size_t kLargest = kUnit << kOffsetBits; // 4 MiB
    static constexpr std::size_t kBlocksAtMost = (std::size_t{1} << (32 - kOffsetBits)) - 1;

    struct Block {
        char* bytes;
        std::size_t size;
        std::size_t used;
    };

    char* recordOf(Ref ref) const {
        return m_blocks[(ref >> kOffsetBits) - 1].bytes +
               (ref & ((Ref{1} << kOffsetBits) - 1)) * kUnit;
    }
    static std::uint32_t load(const char* at) {
        std::uint32_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    void openBlock(std::size_t atLeast);
    void freeBlocks();

    std::vector<Block> m_blocks;
};

} // namespace kel
