#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/FindList.h"
#include "search/ShortKeyMap.h"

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
    // The position of the first entry with these bytes.
    std::optional<std::size_t> find(std::string_view text) const;

    void append(std::string text);
    // Appends each find not in the list yet, in order; returns how many were in the
    // list already. positions, when given, receives each find's position.
    std::size_t appendAllUnique(const FindList& finds,
                                std::vector<std::uint32_t>* positions = nullptr);
    void clear();
    // Removes the entries at the given positions (any order, no repeats).
    void removeAt(std::vector<std::size_t> positions);
    // Stable sort ignoring ASCII case; equal entries keep their order.
    // Returns the former position of each entry, in the new order.
    std::vector<std::uint32_t> sortIgnoringCase();

private:
    void rebuildIndex();
    void permute(const std::vector<std::uint32_t>& order);

    std::deque<std::string> m_items;
    ShortKeyMap m_index; // text to position, hashed as the finds are
};

} // namespace kel
