// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <absl/hash/hash.h>
#include <absl/strings/string_view.h>
#include <cstddef>
#include <string_view>

namespace kel {

// absl's own string hash for std::string_view keys: this absl build keeps a
// string_view of its own and would hash std::string_view with std::hash,
// several times slower on addresses and list lines.
struct StringHash {
    std::size_t operator()(std::string_view s) const {
        return absl::Hash<absl::string_view>{}(absl::string_view(s.data(), s.size()));
    }
};

} // namespace kel
