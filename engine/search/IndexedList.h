#pragma once

#include <absl/container/flat_hash_set.h>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "search/FindList.h"
#include "search/ShortKey.h"

namespace kel {

// An ordered list of strings with a constant-time "is it in the list"
// test. Duplicates are allowed (a restored list may hold them); the test
// compares exact bytes.
class IndexedList {
public:
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const std::string& operator[](std::size_t i) const { return m_items[i]; }
    const std::deque<std::string>& items() const { return m_items; }
    bool contains(std::string_view text) const { return m_index.contains(text); }

    void append(std::string text);
    // Appends each find not in the list yet, in order; returns how many were in the
    // list already.
    std::size_t appendAllUnique(const FindList& finds);
    // The same for the finds at positions [begin, end), so that a long list
    // can be merged in parts.
    std::size_t appendAllUnique(const FindList& finds, std::size_t begin, std::size_t end);
    void clear();
    // Removes the entries at the given positions (any order, no repeats).
    void removeAt(std::vector<std::size_t> positions);
    // Stable sort ignoring ASCII case; equal entries keep their order.
    void sortIgnoringCase();

private:
    void rebuildIndex();

    std::deque<std::string> m_items;
    ShortKeySet m_index; // hashed as the finds are
};

} // namespace kel
