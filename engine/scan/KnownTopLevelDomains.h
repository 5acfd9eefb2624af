// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace kel {

// The top-level domains of the public suffix list, read through libpsl from
// the system's publicsuffix package when first asked, so that the list
// follows the system's updates (libpsl's own copy when the package is
// missing). The special-use names example, test, invalid and localhost
// count as known: documentation and tests use them.
class KnownTopLevelDomains {
public:
    // Whether the last label of a lower-case address or domain is known.
    static bool knows(std::string_view lowerAddress);
};

} // namespace kel
