#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// Where the browsers keep their caches and where the local copies go.
struct CacheLocations {
    std::string cacheHome;  // $XDG_CACHE_HOME, by default ~/.cache
    std::string copyFolder; // <cacheHome>/Kelvane/inetcache

    static CacheLocations fromEnvironment();
    static CacheLocations under(const std::string& cacheHome);
};

// Local copies of the wanted files in the browsers' caches, for the
// extension list as typed. Stops between two entries when cancel is set;
// what was listed by then is returned.
std::vector<std::string> listCachedFiles(std::string_view extensions,
                                         const std::atomic<bool>* cancel = nullptr);

// The same for explicit locations: removes the copies of an earlier listing,
// then, for every ordinary cache entry whose name hasWantedExtension accepts, writes
// its decoded body to the copy folder. The copies' paths, in cache order.
std::vector<std::string> listInternetCache(std::string_view extensions,
                                           const CacheLocations& where,
                                           const std::atomic<bool>* cancel = nullptr);

} // namespace kel
