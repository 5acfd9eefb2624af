// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MailscanOptions.h"
#include "tables/SearchState.h"

#include <iosfwd>
#include <optional>

// The working state a run starts from, with the command line's extensions
// and filters set: the --state file's when it names one, else a fresh one.
// None, the reason told on err, when the file cannot be read.
std::optional<kel::SearchState> loadState(const MailscanOptions& options, std::ostream& err);

// Saves the state back to the --state file, when one is named; false, the
// reason told on err, when it cannot be written.
bool saveState(const MailscanOptions& options, const kel::SearchState& state, std::ostream& err);

// The same on the way, in silence: a failure shows at the save at the end.
void checkpointState(const MailscanOptions& options, const kel::SearchState& state);
