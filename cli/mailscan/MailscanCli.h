// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "run/SearchSession.h"

#include <atomic>
#include <iosfwd>

// mailscan-cli: the search engine without the window, in steps: the
// options, the state, the routes, the search, the report and the state
// saved, the exit code (see MailscanExit.h).
int runMailscanCli(int argc, char** argv, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>& stop, kel::SearchSession::CacheLister cacheLister = {});
