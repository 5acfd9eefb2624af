// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace kel {

// Does the file name (or path) end with "." and one of the comma-separated
// extensions, ignoring ASCII case? Items are taken as typed, without
// trimming; an empty item between two commas stands for a name ending in
// "." and an empty last item is skipped; the item "*" takes every name.
bool hasWantedExtension(std::string_view fileName, std::string_view extensions);

} // namespace kel
