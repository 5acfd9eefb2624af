// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailscanReport.h"

#include "files/AddressFile.h"
#include "files/ResultCsv.h"

#include <ostream>

using namespace kel;

void reportLines(const SearchState& state, const MailscanOptions& options,
                 const std::function<void(std::string_view)>& line) {
    // With --domains, one line per domain replaces the address list: for three addresses at
    // example.org, CSV gives "example.org,3" (the domain through ResultCsv::field), and plain
    // gives "3 example.org".
    if (options.domains) {
        if (options.csv)
            line("domain,addresses");
        for (const DomainCount& d : countDomains(state.results))
            line(options.csv ? ResultCsv::field(d.domain) + ',' + std::to_string(d.addresses)
                             : std::to_string(d.addresses) + ' ' + d.domain);
        return;
    }
    if (!options.csv) {
        for (const std::string_view address : state.results)
            line(address);
        return;
    }
    // Each CSV row pairs a result with the source at the same index, and at() throws
    // std::out_of_range if sources is shorter; one row buffer is reused for every line.
    line(ResultCsv::header());
    std::string row;
    for (std::size_t i = 0; i < state.results.size(); ++i) {
        ResultCsv::row(row, state.results[i], state.sources.at(i));
        line(row);
    }
}

void printSummary(std::ostream& err, const SearchCounters& c) {
    // One counter per line, in this fixed order, with no header line.
    err << "Total files: " << c.total << "\n"
        << "Processed files: " << c.processed << "\n"
        << "Files in queue: " << c.queued << "\n"
        << "Emails found: " << c.found << "\n"
        << "Duplicates: " << c.duplicates << "\n"
        << "Filtered: " << c.filtered << "\n"
        << "Unreadable files: " << c.unreadable << "\n"
        << "Elapsed: " << c.elapsed << "\n";
}
