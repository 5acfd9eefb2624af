// SPDX-License-Identifier: GPL-3.0-or-later
#include "MergeMode.h"

#include "ExitCode.h"
#include "MailscanExit.h"
#include "MailscanReport.h"
#include "files/ResultCsvReader.h"
#include "scan/ResultFilters.h"
#include "tables/FindList.h"
#include "tables/SearchState.h"

#include <ostream>

using namespace kel;

namespace {

// Takes the parts' rows into one result list and its sources, as the
// search takes each file's finds: a batch of rows is merged a run of rows
// from one first file at a time.
class PartMerge {
public:
    explicit PartMerge(const MailscanOptions& options) {
        std::array<std::string, 4> texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = options.filters[i].value_or("");
        m_filters = ResultFilters(texts);
    }

    void add(const std::vector<ResultCsvRow>& rows) {
        FindList finds;
        m_counts.clear();
        m_kept.clear();
        for (const ResultCsvRow& row : rows) {
            const std::uint64_t count = row.hasSource ? row.count : 1;
            if (!m_filters.passes(row.address)) {
                m_filtered += count;
                continue;
            }
            m_occurrences += count;
            finds.append(row.address, FindList::hashOf(row.address));
            m_counts.push_back(row.count);
            m_kept.push_back(&row);
        }
        for (std::size_t begin = 0; begin < m_kept.size();) {
            const ResultCsvRow& first = *m_kept[begin];
            std::size_t end = begin + 1;
            while (end < m_kept.size() && m_kept[end]->hasSource == first.hasSource &&
                   m_kept[end]->firstFile == first.firstFile)
                ++end;
            const std::size_t before = m_state.results.size();
            m_state.results.appendAndRelease(finds, begin, end, &m_positions);
            if (first.hasSource) {
                m_runCounts.assign(m_counts.begin() + static_cast<std::ptrdiff_t>(begin),
                                   m_counts.begin() + static_cast<std::ptrdiff_t>(end));
                m_state.sources.record(m_positions, m_runCounts, before, first.firstFile);
            }
            begin = end;
        }
    }

    SearchState& state() { return m_state; }
    void printSummary(std::ostream& err) const {
        const std::size_t found = m_state.results.size();
        err << "Emails found: " << found << "\n"
            << "Duplicates: " << m_occurrences - found << "\n"
            << "Filtered: " << m_filtered << "\n";
    }

private:
    ResultFilters m_filters;
    SearchState m_state;
    std::vector<std::uint64_t> m_counts;
    std::vector<std::uint64_t> m_runCounts;
    std::vector<const ResultCsvRow*> m_kept;
    IndexedList::Positions m_positions;
    std::uint64_t m_occurrences = 0;
    std::uint64_t m_filtered = 0;
};

} // namespace

int runMergeMode(const MailscanOptions& options, std::ostream& out, std::ostream& err,
                 const std::atomic<bool>& stop) {
    PartMerge merge(options);
    MailscanOutcome outcome;
    for (const std::string& part : options.routes) {
        const IoStatus read = ResultCsvReader::read(
            part, [&](const std::vector<ResultCsvRow>& rows) { merge.add(rows); }, &stop);
        if (!read) {
            mailscanTool().complain(err, read.message);
            outcome.readFailed = true;
        }
    }
    outcome.interrupted = stop.load();
    if (outcome.interrupted)
        mailscanTool().complain(err, "interrupted");
    if (outcome.interrupted || outcome.readFailed)
        return exitCodeFor(outcome);
    outcome.writeFailed = !writeReport(options, merge.state(), out, err);
    if (!options.quiet)
        merge.printSummary(err);
    return exitCodeFor(outcome);
}
