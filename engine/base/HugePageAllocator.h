// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <sys/mman.h>

namespace kel {

// An allocator that asks for huge pages for large blocks. Hash tables whose
// look-ups land anywhere in many megabytes otherwise miss the TLB on nearly
// every look-up, which costs more than the cache miss itself. Large blocks
// are mapped and unmapped directly: freed, they go back to the system at
// once, where malloc would keep some of them for later and hold a large
// search's peak memory above what it uses.
template <typename T> struct HugePageAllocator {
    using value_type = T;
    static constexpr std::size_t kHugePage = 2 << 20;

    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U>&) {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage)
            return std::allocator<T>{}.allocate(n);
        // Mapped a huge page longer, then cut to a huge page's alignment.
        const std::size_t rounded = roundUp(bytes);
        void* mapped = ::mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        auto* const start = static_cast<char*>(mapped);
        const auto address = reinterpret_cast<std::uintptr_t>(start);
        const std::size_t lead = (kHugePage - address % kHugePage) % kHugePage;
        if (lead > 0)
            ::munmap(start, lead);
        ::munmap(start + lead + rounded, kHugePage - lead);
        ::madvise(start + lead, rounded, MADV_HUGEPAGE);
        return reinterpret_cast<T*>(start + lead);
    }

    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) < kHugePage)
            std::allocator<T>{}.deallocate(p, n);
        else
            ::munmap(p, roundUp(n * sizeof(T)));
    }

    template <typename U> bool operator==(const HugePageAllocator<U>&) const { return true; }

private:
    static std::size_t roundUp(std::size_t bytes) {
        return (bytes + kHugePage - 1) / kHugePage * kHugePage;
    }
};

} // namespace kel
