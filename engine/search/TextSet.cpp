/*
 * An open-addressing set of texts whose 64-byte slots hold the hash, the size and the text or a
 * pointer to it. Each slot carries a generation: it is in use only when that equals m_generation,
 * so a cleared small table needs no rewrite. Capacity is always a power of two, and m_mask picks
 * the first slot; insert keeps the table at most half full, so a probe always reaches a free slot.
 */
#include "search/TextSet.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace kel {

namespace {
// 2 MiB; tables at least this large are aligned to it and marked for huge pages.
constexpr std::size_t kHugePage = 2 << 20;
constexpr std::size_t kFirstCapacity = 64;
// Tables larger than this are reallocated at the starting size on clear.
constexpr std::size_t kKeptCapacity = 4096;
} // namespace

std::string_view TextSet::Slot::view() const {
    if (isInline)
        return {text, size};
    const char* data = nullptr;
    std::memcpy(&data, text, sizeof data);
    return {data, size};
}

void TextSet::Slot::store(std::string_view t, std::size_t h, std::uint32_t gen) {
    hash = h;
    generation = gen;
    size = static_cast<std::uint32_t>(t.size());
    // Texts of up to kInline (51) bytes are copied in; longer ones keep only their pointer.
    isInline = t.size() <= kInline;
    if (isInline) {
        if (!t.empty())
            std::memcpy(text, t.data(), t.size());
    } else {
        const char* data = t.data();
        std::memcpy(text, &data, sizeof data);
    }
}

TextSet::TextSet() {
    static_assert(sizeof(Slot) == 64, "one slot, one cache line");
    allocate(kFirstCapacity);
}
TextSet::~TextSet() = default;

void TextSet::Release::operator()(Slot* slots) const { std::free(slots); }

// Large tables ask for huge pages: their look-ups land anywhere, and with
// small pages nearly every one of them would also miss the TLB.
void TextSet::allocate(std::size_t capacity) {
    const std::size_t bytes = capacity * sizeof(Slot);
    const bool huge = bytes >= kHugePage;
    // Capacity is a power of two of at least 64 slots, so a huge table's byte count is a multiple
    // of the 2 MiB alignment that aligned_alloc requires.
    void* memory = std::aligned_alloc(huge ? kHugePage : alignof(Slot), bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    if (huge)
        ::madvise(memory, bytes, MADV_HUGEPAGE);
    // With m_generation set to 1 below, zeroed slots all count as free.
    std::memset(memory, 0, bytes); // generation 0: every slot free
    m_slots.reset(static_cast<Slot*>(memory));
    m_mask = capacity - 1;
    m_size = 0;
    m_generation = 1;
}

TextSet::Slot* TextSet::find(std::string_view text, std::size_t hash) const {
    for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
        Slot& slot = m_slots[i];
        if (slot.generation != m_generation)
            return &slot;
        // Hash and size are compared first, so the text is compared only on a likely match.
        if (slot.hash == hash && slot.size == text.size() && slot.view() == text)
            return &slot;
    }
}

bool TextSet::contains(std::string_view text, std::size_t hash) const {
    return find(text, hash)->generation == m_generation;
}

bool TextSet::insert(std::string_view text, std::size_t hash) {
    Slot* slot = find(text, hash);
    if (slot->generation == m_generation)
        return false;
    // Example: capacity 64 with 32 entries gives 2 * 33 = 66 > 64, so the table grows to 128.
    if (2 * (m_size + 1) > capacity()) {
        grow();
        // The slot found before points into the freed table and must be looked up again.
        slot = find(text, hash);
    }
    slot->store(text, hash, m_generation);
    ++m_size;
    return true;
}

void TextSet::grow() {
    const auto old = std::move(m_slots);
    const std::size_t oldCapacity = capacity();
    const std::uint32_t oldGeneration = m_generation;
    allocate(oldCapacity * 2);
    for (std::size_t i = 0; i < oldCapacity; ++i) {
        const Slot& from = old[i];
        // Slots of older generations are dropped rather than copied.
        if (from.generation != oldGeneration)
            continue;
        Slot* to = &m_slots[from.hash & m_mask];
        while (to->generation == m_generation)
            to = &m_slots[(static_cast<std::size_t>(to - m_slots.get()) + 1) & m_mask];
        *to = from;
        // allocate reset the generation to 1, so each copied slot is restamped.
        to->generation = m_generation;
        ++m_size;
    }
}

void TextSet::clear() {
    // At UINT32_MAX the next increment would wrap to 0, the value of zeroed slots, so the table is
    // reallocated instead.
    if (capacity() > kKeptCapacity || m_generation == UINT32_MAX) {
        allocate(kFirstCapacity);
        return;
    }
    ++m_generation;
    m_size = 0;
}

} // namespace kel
