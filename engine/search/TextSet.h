#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace kel {

// A set of texts built for look-ups that wait on memory: a text's first
// slot follows from its hash alone, so it can be fetched ahead of the
// look-up, and a slot is one cache line holding the text itself (up to 51
// bytes; a longer text is kept by pointer and must outlive its entry).
// Open addressing, linear probing, at most half full.
class TextSet {
public:
    TextSet();
    ~TextSet();
    TextSet(const TextSet&) = delete;
    TextSet& operator=(const TextSet&) = delete;

    // Starts fetching the slot where a text of this hash is looked for.
    void prefetch(std::size_t hash) const { __builtin_prefetch(&m_slots[hash & m_mask]); }
    bool contains(std::string_view text, std::size_t hash) const;
    // Adds the text unless it is there; tells whether it did.
    bool insert(std::string_view text, std::size_t hash);
    // Empties the set; a large table is given back.
    void clear();

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_mask + 1; }

private:
    // One cache line: the hash, the text's size, and the text itself or a
    // pointer to it.
    struct alignas(64) Slot {
        static constexpr std::size_t kInline = 64 - sizeof(std::uint64_t) - 2 * sizeof(std::uint32_t) - 1;

        std::uint64_t hash;
        std::uint32_t generation;
        std::uint32_t size;
        bool isInline;
        char text[kInline]; // the text, or a pointer to it

        std::string_view view() const;
        void store(std::string_view t, std::size_t h, std::uint32_t gen);
    };

    Slot* find(std::string_view text, std::size_t hash) const;
    void allocate(std::size_t capacity);
    void grow();

    struct Release {
        void operator()(Slot* slots) const;
    };
    std::unique_ptr<Slot[], Release> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_size = 0;
    // A slot is in use when it carries the current generation; clearing a
    // small table is then one increment.
    std::uint32_t m_generation = 1;
};

} // namespace kel
