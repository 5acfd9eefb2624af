// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/EntryStore.h"

#include "base/HugePageAllocator.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace kel {

namespace {

// Rounds bytes up to a multiple of unit, which must not be zero: a header of 8 bytes and a text of
// 5 bytes, 13 in all, become 16.
std::size_t roundedToUnit(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

} // namespace

EntryStore::EntryStore(const EntryStore& other) {
    // Copied block by block, so that every reference names the same entry
    // in the copy.
    m_blocks.reserve(other.m_blocks.size());
    try {
        for (const Block& from : other.m_blocks) {
            // Each block keeps its size in the copy, and only its used bytes are copied, so every
            // offset stays the same.
            char* bytes = HugePageAllocator<char>{}.allocate(from.size);
            m_blocks.push_back({bytes, from.size, from.used});
            std::memcpy(bytes, from.bytes, from.used);
        }
    } catch (...) {
        // A constructor that throws runs no destructor, so the blocks copied so far are freed here
        // before rethrowing.
        freeBlocks();
        throw;
    }
}

EntryStore::EntryStore(EntryStore&& other) noexcept : m_blocks(std::move(other.m_blocks)) {
    // Emptied so that the other store's destructor frees none of the blocks taken over.
    other.m_blocks.clear();
}

EntryStore& EntryStore::operator=(const EntryStore& other) {
    if (this != &other) {
        // The copy is made first: if it throws, this store keeps its own blocks.
        EntryStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

EntryStore& EntryStore::operator=(EntryStore&& other) noexcept {
    if (this != &other) {
        freeBlocks();
        m_blocks = std::move(other.m_blocks);
        other.m_blocks.clear();
    }
    return *this;
}

EntryStore::~EntryStore() {
    freeBlocks();
}

EntryStore::Ref EntryStore::add(std::string_view text, std::uint32_t position) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("entry too long");
    // Every record starts on a 4-byte unit, so its offset fits in 20 bits of units.
    const std::size_t bytes = roundedToUnit(kHeader + text.size(), kUnit);
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < bytes)
        openBlock(bytes);
    Block& last = m_blocks.back();
    const auto offset = static_cast<Ref>(last.used / kUnit);
    // Counted after any new block is opened, so block numbers start at 1 and no reference is 0.
    const auto block = static_cast<Ref>(m_blocks.size());
    char* record = last.bytes + last.used;
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(record, &position, sizeof position);
    std::memcpy(record + sizeof position, &size, sizeof size);
    if (!text.empty())
        std::memcpy(record + kHeader, text.data(), text.size());
    last.used += bytes;
    // For example, a second record at used 16 in the first block gives offset 4 and reference (1
    // << 20) | 4.
    return (block << kOffsetBits) | offset;
}

void EntryStore::openBlock(std::size_t atLeast) {
    // Block numbers take the top 12 bits and 0 is kept free, which leaves 4095 blocks.
    if (m_blocks.size() == kBlocksAtMost)
        throw std::length_error("entry store full");
    const std::size_t grown =
        m_blocks.empty() ? kFirst : std::min(kLargest, 2 * m_blocks.back().size);
    const std::size_t size = std::max(atLeast, grown);
    m_blocks.reserve(m_blocks.size() + 1); // the push below cannot fail
    char* bytes = HugePageAllocator<char>{}.allocate(size);
    m_blocks.push_back({bytes, size, 0});
}

void EntryStore::clear() {
    freeBlocks();
    m_blocks.clear();
    // Shrinking also returns the memory of the block list itself.
    m_blocks.shrink_to_fit();
}

// Leaves the pointers in m_blocks dangling, so callers must clear or replace the list afterwards.
void EntryStore::freeBlocks() {
    for (const Block& block : m_blocks)
        HugePageAllocator<char>{}.deallocate(block.bytes, block.size);
}

} // namespace kel
