#pragma once

#include "search/ShortKey.h"

#include <absl/container/flat_hash_map.h>
#include <cstdint>

namespace kel {

// Texts to a 32-bit position (of a find in its file, of an entry in its
// list), with the same inline keys and huge pages as ShortKeySet.
using ShortKeyMap =
    absl::flat_hash_map<ShortKey, std::uint32_t, ShortKeyHash, ShortKeyEq,
                        HugePageAllocator<std::pair<const ShortKey, std::uint32_t>>>;

} // namespace kel
