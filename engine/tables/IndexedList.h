// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/FindList.h"
#include "tables/PositionIndex.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// An ordered list of strings with a constant-time "is it in the list"
// test. Duplicates are allowed (a restored list may hold them); the test
// compares exact bytes.
class IndexedList {
public:
    IndexedList();
    IndexedList(const IndexedList& other);
    IndexedList(IndexedList&& other) noexcept;
    IndexedList& operator=(const IndexedList& other);
    IndexedList& operator=(IndexedList&& other) noexcept;
    ~IndexedList();

    std::size_t size() const { return m_items->size(); }
    bool empty() const { return m_items->empty(); }
    const std::string& operator[](std::size_t i) const { return (*m_items)[i]; }
    const std::deque<std::string>& items() const { return *m_items; }
    bool contains(std::string_view text) const {
        return m_index.find(text, FindList::hashOf(text), textAt()) != PositionIndex::kNone;
    }

    void append(std::string text);
    // The position of the first entry equal to text, if any.
    std::optional<std::size_t> firstPositionOf(std::string_view text) const {
        const std::uint32_t position = m_index.find(text, FindList::hashOf(text), textAt());
        if (position == PositionIndex::kNone)
            return std::nullopt;
        return position;
    }
    // Where each merged find stands in the list, find by find.
    using Positions = std::vector<std::uint32_t>;

    // Appends each find not in the list yet, in order; returns how many were in the
    // list already. positions, when given, receives each find's position.
    std::size_t appendAllUnique(const FindList& finds, Positions* positions = nullptr);
    // The same, releasing the finds' storage as it goes (a file with millions
    // of new addresses would otherwise be held twice).
    std::size_t appendAllUnique(FindList&& finds, Positions* positions = nullptr);
    // The finds at positions [begin, end), releasing what lies before end,
    // so that a long list can be merged in parts.
    std::size_t appendAndRelease(FindList& finds, std::size_t begin, std::size_t end,
                                 Positions* positions = nullptr);
    void clear();
    // Makes the index hold `more` entries beyond today's without growing
    // again, when adding them would make it grow.
    void reserveIndex(std::size_t more);
    // Removes the entries at the given positions (any order, no repeats).
    void removeAt(std::vector<std::size_t> positions);
    // Stable sort ignoring ASCII case; equal entries keep their order.
    // Returns the former position of each entry, in the new order.
    Positions sortIgnoringCase();

private:
    // The index holds positions in the list and compares against the list's
    // own strings, so no text is kept twice.
    struct TextAt {
        const std::deque<std::string>* items;
        std::string_view operator()(std::uint32_t position) const { return (*items)[position]; }
    };
    TextAt textAt() const { return TextAt{m_items.get()}; }
    void rebuildIndex();
    template <typename Finds>
    std::size_t appendFinds(Finds& finds, bool release, std::size_t from, std::size_t to,
                            Positions* positions);
    void permute(const Positions& order);

    std::unique_ptr<std::deque<std::string>> m_items;
    PositionIndex m_index;
};

} // namespace kel
