// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What decides how mailscan-cli exits once the run is over.
struct MailscanOutcome {
    bool interrupted = false;
    // The reader of standard output or of the -o FIFO went away.
    bool readerGone = false;
    // The report or the state could not be written.
    bool writeFailed = false;
    // A route, a stream, the --files-from list or a file met in the search
    // could not be read.
    bool readFailed = false;
};

// An interruption first, then a reader gone (ExitCode::ReaderGone), then a
// failed write, then, as grep, anything that could not be read.
int exitCodeFor(const MailscanOutcome& outcome);
