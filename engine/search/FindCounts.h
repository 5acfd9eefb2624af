#pragma once

#include "search/ShortKey.h"

#include <absl/container/flat_hash_map.h>
#include <cstdint>

namespace kel {

// How often each find of one file occurred, by its text. Only finds seen
// more than once take memory, so a file of millions of distinct addresses
// costs nothing here and the set that folds repeats stays as lean as it is.
// Long keys point into the file's finds, like the set's.
class FindCounts {
public:
    // key is the find as the set holds it.
    void addRepeats(const ShortKey& key, std::size_t hash, std::uint64_t more);
    std::uint64_t of(const HashedText& find) const;
    // The count, forgetting it: once a find's storage is released, its
    // entry must be gone.
    std::uint64_t take(const HashedText& find);
    bool empty() const { return m_extra.empty(); }

private:
    absl::flat_hash_map<ShortKey, std::uint64_t, ShortKeyHash, ShortKeyEq> m_extra;
};

} // namespace kel
