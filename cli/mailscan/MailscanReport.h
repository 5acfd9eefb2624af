// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MailscanOptions.h"
#include "run/SearchSession.h"
#include "tables/SearchState.h"

#include <functional>
#include <iosfwd>
#include <string_view>

// The report's lines in order: the addresses, their CSV rows (--format
// csv), or each domain with how many addresses it holds (--domains).
void reportLines(const kel::SearchState& state, const MailscanOptions& options,
                 const std::function<void(std::string_view)>& line);

// The counters as the window shows them, one per line.
void printSummary(std::ostream& err, const kel::SearchCounters& counters);
