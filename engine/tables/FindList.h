// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ByteArena.h"
#include "base/LineHash.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace kel {

// A text with its hash (FindList::hashOf) worked out once: look-ups and insertions by
// such a key never hash the text again.
struct HashedText {
    std::string_view text;
    std::size_t hash = 0;
};

// The addresses one file contributed, in the order of their first find,
// with the hash the result list looks them up by. The bytes live in a few
// large blocks rather than one allocation per address, and the views stay
// valid when the list is moved.
class FindList {
public:
    struct Find {
        std::string_view text;
        std::size_t hash;
    };

    static std::size_t hashOf(std::string_view text) { return lineHash(text); }

    // Stores a copy of the text; returns the stored view.
    std::string_view append(std::string_view text, std::size_t hash);

    const std::vector<Find>& items() const { return m_items; }
    // Frees the storage of the finds before position end, once they were
    // taken over; their views must not be used any more.
    void releaseBefore(std::size_t end);
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

private:
    // Blocks below the largest size come from new[]; the largest are mapped
    // and unmapped directly: released during a merge, they go back to the
    // system at once, where malloc would keep some of them for later and
    // hold a large search's peak memory above what it uses.
    struct Blocks {
        static constexpr std::size_t kFirst = 1024;
        static constexpr std::size_t kLargest = 256 * 1024;
        static char* allocate(std::size_t size);
        static void free(char* bytes, std::size_t size);
    };
    ByteArena<Blocks> m_bytes;
    std::vector<std::size_t> m_blockFirstItem; // the first find stored in each block
    std::size_t m_released = 0;                // blocks freed so far
    std::vector<Find> m_items;
};

} // namespace kel
