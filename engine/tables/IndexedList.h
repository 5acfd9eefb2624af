// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/PositionReader.h"
#include "tables/EntryIndex.h"
#include "tables/EntryStore.h"
#include "tables/FindList.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

namespace kel {

// An ordered list of texts with a constant-time "is it in the list" test.
// Duplicates are allowed (a restored list may hold them); the test compares
// exact bytes. Entries are read as views, which stay valid while the list
// grows, is sorted or moved, until an entry is removed or the list cleared
// or assigned.
class IndexedList {
public:
    IndexedList() = default;
    IndexedList(const IndexedList& other) = default;
    IndexedList(IndexedList&& other) noexcept = default;
    IndexedList& operator=(const IndexedList& other);
    IndexedList& operator=(IndexedList&& other) noexcept;
    ~IndexedList() = default;

    std::size_t size() const { return m_refs.size(); }
    bool empty() const { return m_refs.empty(); }
    std::string_view operator[](std::size_t i) const { return m_store.text(m_refs[i]); }
    PositionReader<IndexedList> begin() const { return {this, 0}; }
    PositionReader<IndexedList> end() const { return {this, size()}; }
    bool contains(std::string_view text) const {
        return m_index.find(text, FindList::hashOf(text), textOf()) != EntryIndex::kNone;
    }

    void append(std::string_view text);
    // The position of the first entry equal to text, if any.
    std::optional<std::size_t> firstPositionOf(std::string_view text) const {
        const EntryIndex::Ref ref = m_index.find(text, FindList::hashOf(text), textOf());
        if (ref == EntryIndex::kNone)
            return std::nullopt;
        return m_store.position(ref);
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
    // The index keeps references into the store, whose entries know their
    // positions: no text is kept twice, and a look-up reads one entry.
    struct TextOf {
        const EntryStore* store;
        std::string_view operator()(EntryStore::Ref ref) const { return store->text(ref); }
    };
    TextOf textOf() const { return TextOf{&m_store}; }
    void rebuildIndex();
    template <typename Finds>
    std::size_t appendFinds(Finds& finds, bool release, std::size_t from, std::size_t to,
                            Positions* positions);

    EntryStore m_store;
    // Each position's entry. A deque: growing by millions never copies what
    // is there.
    std::deque<EntryStore::Ref> m_refs;
    EntryIndex m_index;
};

} // namespace kel
