// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/EntryList.h"

#include "base/HugePageAllocator.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace kel {

namespace {

constexpr std::size_t kFirstBlock = 4096;
// As large as a huge page: a long list's blocks are then backed by huge
// pages, and filling it costs a page fault per 2 MiB instead of per 4 KiB.
constexpr std::size_t kLargestBlock = HugePageAllocator<char>::kHugePage;

constexpr std::size_t capacityOf(std::size_t segment, std::size_t first) {
    return segment == 0 ? first : first << (segment - 1);
}

} // namespace

void EntryList::FreeBlock::operator()(char* bytes) const {
    HugePageAllocator<char>{}.deallocate(bytes, size);
}

EntryList::~EntryList() {
    for (std::size_t k = 0; k < kSegments && m_segments[k] != nullptr; ++k)
        HugePageAllocator<std::string_view>{}.deallocate(m_segments[k], capacityOf(k, kFirst));
}

std::string_view EntryList::operator[](std::size_t i) const {
    const std::size_t high = i >> kFirstBits;
    if (high == 0)
        return m_segments[0][i];
    const auto k = static_cast<std::size_t>(std::bit_width(high));
    return m_segments[k][i - capacityOf(k, kFirst)];
}

// Copies the text into the current block, opening a larger one when it is
// full.
std::string_view EntryList::store(std::string_view text) {
    if (m_blocks.empty() || m_blockSize - m_blockUsed < text.size()) {
        m_blockSize =
            std::max(text.size(), std::min(kLargestBlock, std::max(kFirstBlock, 2 * m_blockSize)));
        m_blocks.emplace_back(HugePageAllocator<char>{}.allocate(m_blockSize),
                              FreeBlock{m_blockSize});
        m_blockUsed = 0;
    }
    char* at = m_blocks.back().get() + m_blockUsed;
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    m_blockUsed += text.size();
    return {at, text.size()};
}

std::string_view EntryList::append(std::string_view text) {
    return place(store(text));
}

std::string_view EntryList::adopt(ByteBlock block, std::string_view text) {
    m_adopted.push_back(std::move(block));
    return place(text);
}

std::string_view EntryList::place(std::string_view stored) {
    const std::size_t i = m_size.load(std::memory_order_relaxed);
    const std::size_t high = i >> kFirstBits;
    const std::size_t k = high == 0 ? 0 : static_cast<std::size_t>(std::bit_width(high));
    const std::size_t offset = i - (k == 0 ? 0 : capacityOf(k, kFirst));
    // Raw storage: pages of a large segment are only touched as it fills.
    if (m_segments[k] == nullptr)
        m_segments[k] = HugePageAllocator<std::string_view>{}.allocate(capacityOf(k, kFirst));
    std::string_view* slot = std::construct_at(m_segments[k] + offset, stored);
    m_size.store(i + 1, std::memory_order_release);
    return *slot;
}

} // namespace kel
