// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ResultCsv.h"

#include "text/LineWriter.h"

#include <absl/container/flat_hash_map.h>
#include <algorithm>

namespace kel {

std::string ResultCsv::field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

IoStatus writeResultCsv(const std::string& path, const IndexedList& results,
                        const ResultSources& sources) {
    LineWriter writer;
    if (IoStatus opened = writer.open(path); !opened)
        return opened;
    writer.writeLine(ResultCsv::header());
    for (std::size_t i = 0; i < results.size(); ++i)
        writer.writeLine(ResultCsv::row(results[i], sources.at(i)));
    return writer.commit();
}

std::string ResultCsv::row(std::string_view address,
                           const std::optional<ResultSources::Source>& source) {
    std::string line = field(address);
    line += ',';
    if (source) {
        line += std::to_string(source->count);
        line += ',';
        line += field(source->firstFile);
    } else {
        line += ',';
    }
    return line;
}

std::vector<DomainCount> countDomains(const IndexedList& results) {
    absl::flat_hash_map<std::string_view, std::uint64_t> counts;
    for (const std::string& address : results.items()) {
        const std::size_t at = address.rfind('@');
        ++counts[std::string_view(address).substr(at == std::string::npos ? 0 : at + 1)];
    }
    std::vector<DomainCount> domains;
    domains.reserve(counts.size());
    for (const auto& [domain, n] : counts)
        domains.push_back({std::string(domain), n});
    std::sort(domains.begin(), domains.end(), [](const DomainCount& a, const DomainCount& b) {
        return a.addresses != b.addresses ? a.addresses > b.addresses : a.domain < b.domain;
    });
    return domains;
}

} // namespace kel
