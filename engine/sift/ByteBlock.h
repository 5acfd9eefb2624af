// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <memory>
#include <new>

namespace kel {

// Bytes from malloc: a reader's buffer can then grow by realloc, which moves
// a large block by remapping its pages instead of holding two copies, and
// can be handed to an EntryList that keeps a line inside it.
struct FreeBytes {
    void operator()(char* bytes) const { std::free(bytes); }
};
using ByteBlock = std::unique_ptr<char[], FreeBytes>;

inline ByteBlock allocateBytes(std::size_t size) {
    auto* bytes = static_cast<char*>(std::malloc(size > 0 ? size : 1));
    if (bytes == nullptr)
        throw std::bad_alloc();
    return ByteBlock(bytes);
}

} // namespace kel
