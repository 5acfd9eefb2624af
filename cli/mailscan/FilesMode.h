// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MailscanOptions.h"
#include "run/SearchSession.h"

#include <atomic>
#include <iosfwd>

// mailscan-cli --files: walks the routes as a search would, with the same
// extension list, exclusions and cache listing, and prints each file it
// would read, once, in the order it would read them, without reading any.
// Contiguous pieces of that list, searched with --files-from and merged
// with --merge in order, give the result of one search.
int runFilesMode(const MailscanOptions& options, std::ostream& out, std::ostream& err,
                 const std::atomic<bool>& stop, kel::SearchSession::CacheLister cacheLister);
