// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineOutput.h"
#include "MailscanOptions.h"
#include "tables/SearchState.h"

#include <atomic>
#include <cstddef>
#include <iosfwd>

// The report of a run on its way out. Plain addresses in the order found
// are written while the search runs, each as soon as its place is settled;
// --sort, --domains and the CSV's counts are known only at the end. The -o
// file replaces the old one only when the run ends unstopped.
class MailscanOutput {
public:
    MailscanOutput(const MailscanOptions& options, std::ostream& out,
                   const std::atomic<bool>& stop);

    // False, the reason told on err unless a stop ended the wait, when
    // the output cannot be opened.
    bool open(std::ostream& err);
    // Writes the addresses added since the last call, when they stream;
    // false once the output has failed or been stopped.
    bool feed(const kel::SearchState& state);
    // Writes the rest of the report (sorted first when asked) and puts the
    // file in place; false, the reason told on err unless the output was
    // stopped or its reader went away, when it could not be written.
    bool finish(kel::SearchState& state, std::ostream& err);
    // The run was stopped: the old file stays.
    void abandon() { m_output.abandon(); }

    bool stopped() const { return m_output.stopped(); }
    bool readerGone() const { return m_output.readerGone(); }

private:
    const MailscanOptions& m_options;
    LineOutput m_output;
    bool m_streams;
    std::size_t m_written = 0;
};
