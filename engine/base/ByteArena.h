// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace kel {

// The bytes of many short texts in a few large blocks rather than one
// allocation per text. Blocks grow from Blocks::kFirst to Blocks::kLargest
// bytes (a longer text gets a block of its own size) and never move, so a
// stored view stays valid, also when the arena is moved, until its block is
// released. Blocks supplies the memory: allocate(size) and free(bytes, size).
template <typename Blocks> class ByteArena {
public:
    // onNewBlock() runs when the text opens a new block, before it is
    // copied: a caller can note which of its items each block begins with.
    template <typename OnNewBlock>
    std::string_view store(std::string_view text, OnNewBlock&& onNewBlock) {
        if (m_blocks.empty() || m_blockSize - m_blockUsed < text.size()) {
            m_blockSize = std::max(
                text.size(), std::min(Blocks::kLargest, std::max(Blocks::kFirst, 2 * m_blockSize)));
            m_blocks.emplace_back(Blocks::allocate(m_blockSize), Free{m_blockSize});
            onNewBlock();
            m_blockUsed = 0;
        }
        char* at = m_blocks.back().get() + m_blockUsed;
        if (!text.empty())
            std::memcpy(at, text.data(), text.size());
        m_blockUsed += text.size();
        return {at, text.size()};
    }
    std::string_view store(std::string_view text) {
        return store(text, [] {});
    }

    std::size_t blockCount() const { return m_blocks.size(); }
    // Gives the block's memory back; views into it must not be used any more.
    void release(std::size_t block) { m_blocks[block].reset(); }

private:
    struct Free {
        std::size_t size = 0;
        void operator()(char* bytes) const { Blocks::free(bytes, size); }
    };
    std::vector<std::unique_ptr<char[], Free>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_blockSize = 0;
};

} // namespace kel
