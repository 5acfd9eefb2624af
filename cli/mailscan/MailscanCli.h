// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/SearchSession.h"

#include <atomic>
#include <iosfwd>

// mailscan-cli: the search engine without the window. Returns the exit
// code: 0 a completed run, 130 a run stopped by stop, 2 a usage error,
// 1 an output that could not be written.
int runMailscanCli(int argc, char** argv, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>& stop, kel::SearchSession::CacheLister cacheLister = {});
