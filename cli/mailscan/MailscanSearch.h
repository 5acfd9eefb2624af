// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MailscanOptions.h"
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
// showing progress when asked; the session's notes and an interruption are
// told on err.
SearchEnd runSearch(kel::SearchSession& session, const MailscanRoutes& routes,
                    const MailscanOptions& options, const std::atomic<bool>& stop,
                    std::ostream& err);
