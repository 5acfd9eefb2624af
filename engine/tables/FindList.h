// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ByteArena.h"
#include "base/LineHash.h"
#include "base/PositionReader.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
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
// valid when the list is moved. A find takes 16 bytes beside its text, in
// chunks that are never copied as the list grows and are freed as the
// finds are taken over.
class FindList {
public:
    struct Find {
        std::string_view text;
        std::size_t hash;
    };

    // Folded to the 32 bits the hash tables keep: a find's hash is stored
    // in those 32 bits, and the tables fold a hash that has them alone into
    // itself.
    static std::size_t hashOf(std::string_view text) { return fold(lineHash(text)); }

    // The finds by position, each as a Find.
    class Items {
    public:
        explicit Items(const FindList* list) : m_list(list) {}
        Find operator[](std::size_t i) const { return (*m_list)[i]; }
        std::size_t size() const { return m_list->size(); }
        PositionReader<FindList> begin() const { return {m_list, 0}; }
        PositionReader<FindList> end() const { return {m_list, m_list->size()}; }

    private:
        const FindList* m_list;
    };

    FindList() = default;
    // A moved-from list is empty.
    FindList(FindList&& other) noexcept;
    FindList& operator=(FindList&& other) noexcept;
    FindList(const FindList&) = delete;
    FindList& operator=(const FindList&) = delete;
    ~FindList() = default;

    // Stores a copy of the text; returns the stored view.
    std::string_view append(std::string_view text, std::size_t hash);

    Items items() const { return Items(this); }
    Find operator[](std::size_t i) const {
        const Place p = placeOf(i);
        const Stored& s = m_chunks[p.chunk].get()[p.offset];
        return {{s.data, s.size}, s.hash};
    }
    // Frees the storage of the finds before position end, once they were
    // taken over; their views must not be used any more.
    void releaseBefore(std::size_t end);
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    struct Stored {
        const char* data;
        std::uint32_t size;
        std::uint32_t hash;
    };
    // Chunks double from 32 finds up to kLargeChunk, then all hold that
    // many; a large chunk lies on huge pages of its own.
    static constexpr unsigned kFirstBits = 5;
    static constexpr unsigned kLargeBits = 17;
    static constexpr std::size_t kLargeChunk = std::size_t{1} << kLargeBits;
    static constexpr std::size_t kGrowing = kLargeBits - kFirstBits + 1; // chunks that double
    static constexpr std::size_t kGrowingFinds =
        (std::size_t{1} << (kLargeBits + 1)) - (std::size_t{1} << kFirstBits);

    struct Place {
        std::size_t chunk;
        std::size_t offset;
    };
    static Place placeOf(std::size_t i) {
        if (i < kGrowingFinds) {
            const std::size_t j = i + (std::size_t{1} << kFirstBits);
            const auto chunk = static_cast<std::size_t>(std::bit_width(j)) - kFirstBits - 1;
            return {chunk, j - (std::size_t{1} << (chunk + kFirstBits))};
        }
        const std::size_t j = i - kGrowingFinds;
        return {kGrowing + (j >> kLargeBits), j & (kLargeChunk - 1)};
    }
    static std::size_t chunkSize(std::size_t chunk) {
        return chunk < kGrowing ? std::size_t{1} << (chunk + kFirstBits) : kLargeChunk;
    }
    static std::size_t fold(std::size_t hash) {
        return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
    }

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
    struct FreeChunk {
        std::size_t count = 0;
        void operator()(Stored* chunk) const;
    };
    ByteArena<Blocks> m_bytes;
    std::vector<std::size_t> m_blockFirstItem; // the first find stored in each block
    std::size_t m_released = 0;                // blocks freed so far
    std::vector<std::unique_ptr<Stored[], FreeChunk>> m_chunks;
    std::size_t m_chunksReleased = 0;
    std::size_t m_size = 0;
};

} // namespace kel
