// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/ShownPrefix.h"

namespace kel {

std::size_t shownPrefixBytes(std::string_view text, std::size_t chars) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each byte not of the form 10xxxxxx starts a character, and the one numbered chars ends
        // the prefix: "héllo" with chars 2 gives 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == chars)
            return i;
    }
    return text.size();
}

} // namespace kel
