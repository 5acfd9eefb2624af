// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MailscanOptions.h"
#include "tables/SearchState.h"

#include <iosfwd>
#include <string>
#include <vector>

// The routes of a run: the streams, read first in the order named, and the
// rest, queued in the state.
struct MailscanRoutes {
    // "-", FIFOs and the like named on the command line.
    std::vector<std::string> streams;
    // A route or the --files-from list could not be opened (told on err).
    bool failed = false;
};

// Sorts the command line's routes and those listed by --files-from into
// streams and queue entries; a route already in the queue is not queued
// twice. Without any route, standard input is read when it is not a
// terminal. --exclude leaves out the listed routes whose names match, and
// the entries a state brought whose names match (a resume that adds
// --exclude takes effect at once); routes named on the command line stay.
MailscanRoutes gatherRoutes(const MailscanOptions& options, kel::SearchState& state,
                            std::ostream& err);
