#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kel {

// Local copies of the wanted files in the browsers' caches, for the
// extension list as typed.
std::vector<std::string> GetCacheURLList(std::string_view extensions);

} // namespace kel
