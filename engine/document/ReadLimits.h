// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kel::document {

// Bounds on what one file may expand to, against hostile input.
struct ReadLimits {
    // Decompressed bytes of one member; more is not read.
    std::uint64_t memberBytes = 1ULL << 30;
    // A member, or the whole file, that expands more than this many times
    // its compressed size is stopped.
    std::uint64_t ratio = 1000;
    // The ratio is judged only past this many expanded bytes: read-ahead
    // makes it meaningless for small members.
    std::uint64_t ratioFrom = 1ULL << 20;
    // Containers inside containers are opened to this depth, the file
    // itself counting as the first.
    int depth = 3;
    // A PDF inside a container is read into memory up to this size.
    std::uint64_t pdfInMemory = 64ULL << 20;
};

} // namespace kel::document
