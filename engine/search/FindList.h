#pragma once

#include <absl/container/flat_hash_set.h>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "text/StringHash.h"

namespace kel {

// The addresses one file contributed: each once, in the order of their
// first find, with the hash the result list looks them up by. The bytes
// live in a few large blocks rather than one allocation per address, and
// the views stay valid when the list is moved.
class FindList {
public:
    using Set = absl::flat_hash_set<std::string_view, StringHash>;
    struct Find {
        std::string_view text;
        std::size_t hash;
    };

    static std::size_t hashOf(std::string_view text) { return Set::hasher{}(text); }

    // Adds the text unless it is in the list already; tells whether it did.
    bool add(std::string_view text, std::size_t hash);
    // Fetches the memory a later add of this text will touch, once the set
    // has outgrown the caches; a small one is there already.
    void prefetch(std::string_view text) const {
        if (m_seen.capacity() >= kPrefetchFrom)
            m_seen.prefetch(text);
    }

    const std::vector<Find>& items() const { return m_items; }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

private:
    static constexpr std::size_t kPrefetchFrom = 4096;

    std::string_view store(std::string_view text);

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_blockSize = 0;
    std::vector<Find> m_items;
    Set m_seen;
};

} // namespace kel
