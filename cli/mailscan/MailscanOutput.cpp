// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailscanOutput.h"

#include "MailscanReport.h"

using namespace kel;

namespace {

// An explicit line end always wins; otherwise, for example, "-o out.txt" gives "\r\n", "--format
// csv" on standard output gives "\r\n", and plain addresses on standard output give "\n".
std::string lineEndFor(const MailscanOptions& options) {
    if (options.lineEnd)
        return *options.lineEnd;
    const bool toFile = options.output && *options.output != "-";
    return toFile || options.csv ? "\r\n" : "\n";
}

} // namespace

// m_streams is settled here once: only plain, unsorted addresses can go out before the end,
// because --sort, --domains and CSV counts need the whole list.
MailscanOutput::MailscanOutput(const MailscanOptions& options, std::ostream& out,
                               const std::atomic<bool>& stop)
    : m_options(options), m_output(options.output, out, lineEndFor(options), &stop),
      m_streams(!options.sort && !options.domains && !options.csv) {}

bool MailscanOutput::open(std::ostream& err) {
    const IoStatus opened = m_output.open();
    // A failure caused by the stop flag is silent; any other is told.
    if (!opened && !m_output.stopped())
        mailscanTool().complain(err, opened.message);
    return opened.ok;
}

bool MailscanOutput::feed(const SearchState& state) {
    // Entries before m_written are already out, so only the tail is written, and there is no flush
    // when nothing is new.
    if (m_streams && !m_output.failed() && m_written < state.results.size()) {
        for (; m_written < state.results.size(); ++m_written)
            m_output.write(state.results[m_written]);
        m_output.flush();
    }
    return !m_output.failed();
}

bool MailscanOutput::finish(SearchState& state, std::ostream& err) {
    // Sorting comes first so that both paths below write the sorted order.
    if (m_options.sort)
        state.sortResults();
    // Streaming writes only what feed has not yet written; otherwise the whole report is built
    // here in one pass.
    if (m_streams)
        feed(state);
    else
        reportLines(state, m_options, [&](std::string_view line) { m_output.write(line); });
    const IoStatus written = m_output.finish();
    if (!written && !m_output.stopped() && !m_output.readerGone())
        mailscanTool().complain(err, written.message);
    return written.ok;
}
