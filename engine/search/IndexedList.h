#pragma once

#include <absl/container/flat_hash_set.h>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/FindList.h"
#include "search/HugePageAllocator.h"
#include "text/SameBytes.h"

namespace kel {

// Below this many slots an index sits in the caches and prefetching it only
// costs the extra hashing; above, look-ups wait on memory.
inline constexpr std::size_t kPrefetchFromCapacity = 8192;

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
        return m_index.contains(HashedText{text, FindList::hashOf(text)});
    }

    void append(std::string text);
    // The position of the first entry equal to text, if any.
    std::optional<std::size_t> firstPositionOf(std::string_view text) const {
        const auto slot = m_index.find(HashedText{text, FindList::hashOf(text)});
        if (slot == m_index.end())
            return std::nullopt;
        return slot->pos;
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
    // The index holds positions in the list with a 32-bit part of the hash
    // (8 bytes a slot, on huge pages when large): it compares against the
    // list's own strings, so no text is kept twice.
    struct Slot {
        // Not part of the hash: a sort renumbers it in place.
        mutable std::uint32_t pos;
        std::uint32_t hash;
    };
    struct SlotHash {
        using is_transparent = void;
        std::size_t operator()(const Slot& s) const { return s.hash; }
        std::size_t operator()(const HashedText& k) const { return static_cast<std::uint32_t>(k.hash); }
    };
    struct SlotEq {
        using is_transparent = void;
        const std::deque<std::string>* items = nullptr;
        std::string_view text(const Slot& s) const { return (*items)[s.pos]; }
        static std::string_view text(const HashedText& k) { return k.text; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            const std::string_view x = text(a);
            const std::string_view y = text(b);
            return x.size() == y.size() && sameBytes(x.data(), y.data(), x.size());
        }
    };
    using Index = absl::flat_hash_set<Slot, SlotHash, SlotEq, HugePageAllocator<Slot>>;

    Index makeIndex() const;
    void rebuildIndex();
    template <typename Finds>
    std::size_t appendFinds(Finds& finds, bool release, std::size_t from, std::size_t to,
                            Positions* positions);
    void permute(const Positions& order);

    // On the heap, so that the index's pointer to it survives a move.
    std::unique_ptr<std::deque<std::string>> m_items;
    Index m_index;
};

} // namespace kel
