// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MailscanOptions.h"
#include "MailscanOutput.h"
#include "MailscanRoutes.h"
#include "run/SearchSession.h"

#include <atomic>
#include <iosfwd>

// How a search ended.
struct SearchEnd {
    // A stream could not be opened or read to its end (told on err).
    bool streamFailed = false;
    bool interrupted = false;
};

// Starts the session; false, the window's message told on err, when there
// is no extension to search or nothing to search.
bool startSearch(kel::SearchSession& session, const MailscanRoutes& routes, std::ostream& err);

// Reads the streams, then works the queue on the threads asked for,
// feeding the output as addresses settle and showing progress when asked;
// the session's notes are told on err. An output that fails ends the run
// at once.
SearchEnd runSearch(kel::SearchSession& session, const MailscanRoutes& routes,
                    const MailscanOptions& options, MailscanOutput& output,
                    const std::atomic<bool>& stop, std::ostream& err);
