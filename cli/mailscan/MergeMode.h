// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MailscanOptions.h"

#include <atomic>
#include <iosfwd>

// mailscan-cli --merge: the --format csv results of searches over
// contiguous pieces of a --files list, given in the list's order, become
// the result of one search over all their files: addresses in the order of
// their first find, counts added up, each address's first file taken from
// the earliest part that holds it. The report options and the filters then
// apply as after a search. Nothing is written unless every part could be
// read whole.
int runMergeMode(const MailscanOptions& options, std::ostream& out, std::ostream& err,
                 const std::atomic<bool>& stop);
