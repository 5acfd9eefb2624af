// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ResultCsv.h"

#include "text/LineWriter.h"

#include <absl/container/flat_hash_map.h>
#include <algorithm>
#include <charconv>

namespace kel {

namespace {

// One pass over the bytes: a search for any of four bytes with
// find_first_of would search the text once per byte of the text.
bool needsQuotes(std::string_view text) {
    for (const char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

// Quotes only when needed and doubles each inner quote. For example, a"b,c is appended as
// "a""b,c", while plain text is appended as it is.
void appendField(std::string& line, std::string_view text) {
    if (!needsQuotes(text)) {
        line += text;
        return;
    }
    line += '"';
    for (const char c : text) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

} // namespace

std::string ResultCsv::field(std::string_view text) {
    std::string quoted;
    appendField(quoted, text);
    return quoted;
}

IoStatus writeResultCsv(const std::string& path, const IndexedList& results,
                        const ResultSources& sources) {
    LineWriter writer;
    if (IoStatus opened = writer.open(path); !opened)
        return opened;
    writer.writeLine(ResultCsv::header());
    std::string line;
    // sources.at(i) pairs each result with its source by position, so both must hold the same
    // order. The one line buffer is reused for every row.
    for (std::size_t i = 0; i < results.size(); ++i) {
        ResultCsv::row(line, results[i], sources.at(i));
        writer.writeLine(line);
    }
    return writer.commit();
}

std::string ResultCsv::row(std::string_view address,
                           const std::optional<ResultSources::Source>& source) {
    std::string line;
    row(line, address, source);
    return line;
}

void ResultCsv::row(std::string& line, std::string_view address,
                    const std::optional<ResultSources::Source>& source) {
    line.clear();
    appendField(line, address);
    line += ',';
    if (source) {
        char digits[24];
        // Writes the count in decimal without locale or allocation. The digits run from the
        // buffer's start to end.
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, source->count);
        line.append(digits, end);
        line += ',';
        appendField(line, source->firstFile);
    } else {
        line += ',';
    }
}

std::vector<DomainCount> countDomains(const IndexedList& results) {
    // The keys are views into results, so the list must outlive the map. They become owned strings
    // only when copied into domains.
    absl::flat_hash_map<std::string_view, std::uint64_t> counts;
    for (const std::string_view address : results) {
        const std::size_t at = address.rfind('@');
        ++counts[address.substr(at == std::string_view::npos ? 0 : at + 1)];
    }
    std::vector<DomainCount> domains;
    domains.reserve(counts.size());
    for (const auto& [domain, n] : counts)
        domains.push_back({std::string(domain), n});
    // Larger counts come first. Equal counts are ordered by domain bytes, so the order does not
    // depend on the hash map's iteration.
    std::sort(domains.begin(), domains.end(), [](const DomainCount& a, const DomainCount& b) {
        return a.addresses != b.addresses ? a.addresses > b.addresses : a.domain < b.domain;
    });
    return domains;
}

} // namespace kel
