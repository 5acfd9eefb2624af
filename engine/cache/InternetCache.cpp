#include "cache/InternetCache.h"

namespace kel {

std::vector<std::string> GetCacheURLList(std::string_view) { return {}; }

} // namespace kel
