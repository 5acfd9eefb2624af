// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/AddressChars.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kel::WideAddressChars {

// The scanner's byte classes applied 16 bytes at a time: the runs around an
// "@" are a dozen bytes or so, and a byte loop pays a mispredicted branch at
// the end of each of them.

#if defined(__SSE2__)
namespace detail {
// The bytes of x from lo to hi.
inline __m128i inRange(__m128i x, char lo, char hi) {
    // Shifts lo to -128, so that one signed comparison tests both ends.
    const __m128i shifted = _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - lo)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + (hi - lo) + 1)));
}
// A bit for each of the 16 bytes at p that is not an address character
// (or, with local, not a local-part character). This spells out the classes
// of AddressChars once more, as ranges; WideAddressCharsTest holds the two
// together for every byte value.
inline unsigned otherBytes(const char* p, bool local) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i in =
        _mm_or_si128(inRange(_mm_or_si128(c, _mm_set1_epi8(0x20)), 'a', 'z'), inRange(c, '0', '9'));
    in = _mm_or_si128(in, _mm_cmpeq_epi8(c, _mm_set1_epi8('.')));
    in = _mm_or_si128(in, _mm_cmpeq_epi8(c, _mm_set1_epi8('_')));
    in = _mm_or_si128(in, _mm_cmpeq_epi8(c, _mm_set1_epi8('-')));
    if (local)
        in = _mm_or_si128(in, _mm_cmpeq_epi8(c, _mm_set1_epi8('+')));
    return static_cast<unsigned>(_mm_movemask_epi8(in)) ^ 0xFFFFU;
}
// c with its letters A to Z in lower case.
inline __m128i lower(__m128i c) {
    return _mm_add_epi8(c, _mm_and_si128(inRange(c, 'A', 'Z'), _mm_set1_epi8(0x20)));
}
} // namespace detail
#endif

// The first position from `from` on (below n) that holds no address
// character; n when there is none.
inline std::size_t domainEnd(const char* data, std::size_t from, std::size_t n) {
    std::size_t i = from;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16)
        if (const unsigned other = detail::otherBytes(data + i, false); other != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(other));
#endif
    while (i < n && AddressChars::isAddressChar(static_cast<unsigned char>(data[i])))
        ++i;
    return i;
}

// The start of the run of local-part characters that ends just before end,
// looking no further back than floor.
inline std::size_t localStart(const char* data, std::size_t floor, std::size_t end) {
    std::size_t i = end;
#if defined(__SSE2__)
    for (; i >= floor + 16; i -= 16)
        if (const unsigned other = detail::otherBytes(data + i - 16, true); other != 0)
            return i - 16 + static_cast<std::size_t>(32 - __builtin_clz(other));
#endif
    while (i > floor && AddressChars::isLocalChar(static_cast<unsigned char>(data[i - 1])))
        --i;
    return i;
}

// Writes the n bytes at in to out with the letters A to Z in lower case
// (AddressChars::lower on each byte); the two may not overlap.
inline void lowerCopy(char* out, const char* in, std::size_t n) {
#if defined(__SSE2__)
    using detail::lower;
    const auto load16 = [](const char* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    const auto store16 = [](char* p, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    };
    const auto load8 = [](const char* p) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    };
    const auto store8 = [](char* p, __m128i v) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    };
    if (n >= 16) {
        // The last block overlaps the one before as the length needs.
        for (std::size_t i = 0; i + 16 < n; i += 16)
            store16(out + i, lower(load16(in + i)));
        store16(out + n - 16, lower(load16(in + n - 16)));
        return;
    }
    if (n >= 8) {
        store8(out, lower(load8(in)));
        store8(out + n - 8, lower(load8(in + n - 8)));
        return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i)
        out[i] = AddressChars::lower(in[i]);
}

} // namespace kel::WideAddressChars
