// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/IndexedList.h"
#include "tables/ResultSources.h"
#include "text/IoStatus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// The results as CSV (RFC 4180): "address,count,first_file", one row per
// result in the list's order; file names are written as their bytes, quoted
// where they hold a comma, a quote or a line break. A result without a
// known source has empty count and file fields.
class ResultCsv {
public:
    static std::string header() { return "address,count,first_file"; }
    static std::string row(std::string_view address,
                           const std::optional<ResultSources::Source>& source);
    // The same row in line, whose storage is reused: millions of rows then
    // take no allocation each.
    static void row(std::string& line, std::string_view address,
                    const std::optional<ResultSources::Source>& source);
    static std::string field(std::string_view text);
};

// Writes the header and a row per result to path, replacing the file
// atomically.
IoStatus writeResultCsv(const std::string& path, const IndexedList& results,
                        const ResultSources& sources);

// How many results each domain (the text after the "@") holds, largest
// first, equal counts by domain.
struct DomainCount {
    std::string domain;
    std::uint64_t addresses = 0;
};
std::vector<DomainCount> countDomains(const IndexedList& results);

} // namespace kel
