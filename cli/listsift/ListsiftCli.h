// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <iosfwd>

// listsift-cli: the list filter's engines without the window, one command
// per run (see ListCommands.h). Returns the exit code: 0 done, 2 a usage
// error or a list to subtract that is missing or unreadable, 1 an output
// that could not be written, a list that failed part way or memory that
// ran out, 130 a run stopped by stop.
int runListsiftCli(int argc, char** argv, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>& stop);
