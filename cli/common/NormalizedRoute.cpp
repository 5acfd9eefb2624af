// SPDX-License-Identifier: GPL-3.0-or-later
#include "NormalizedRoute.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

std::string normalizedRoute(const std::string& route) {
    std::string absolute = route;
    // A relative route is put after the current folder; if that cannot be read, ec is set and the
    // path is empty, so the result still starts at "/".
    if (route.empty() || route.front() != '/') {
        std::error_code ec;
        absolute = std::filesystem::current_path(ec).string() + "/" + route;
    }
    std::string result;
    std::size_t pos = 0;
    // The <= takes in the part after the last slash. Example: "/a//./b/" splits into "", "a", "",
    // ".", "b", "" and gives "/a/b".
    while (pos <= absolute.size()) {
        const auto slash = std::min(absolute.find('/', pos), absolute.size());
        const std::string_view part = std::string_view(absolute).substr(pos, slash - pos);
        if (!part.empty() && part != ".")
            result.append("/").append(part);
        pos = slash + 1;
    }
    return result.empty() ? "/" : result;
}
