// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailscanExit.h"

#include "ExitCode.h"

// The first condition that holds decides the exit. Example: a run that was interrupted and also
// failed to write exits Interrupted. A run whose only problem was an unreadable file exits
// Trouble.
int exitCodeFor(const MailscanOutcome& outcome) {
    if (outcome.interrupted)
        return ExitCode::Interrupted;
    if (outcome.readerGone)
        return ExitCode::ReaderGone;
    if (outcome.writeFailed)
        return ExitCode::Failed;
    return outcome.readFailed ? ExitCode::Trouble : ExitCode::Done;
}
