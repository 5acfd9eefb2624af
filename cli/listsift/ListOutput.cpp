// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListOutput.h"

#include "ExitCode.h"
#include "LineOutput.h"
#include "ListsiftOptions.h"

int ListOutput::write(const kel::EntryList& lines, std::ostream& out, std::ostream& err,
                      const std::atomic<bool>& stop) const {
    // Nothing is written if opening fails. Results are checked in order: stopped, then reader
    // gone, then failure. So a stop gives Interrupted even when written also failed, and only a
    // plain failure has its message told here.
    LineOutput output(path, out, lineEndOr(), &stop);
    kel::IoStatus written = output.open();
    if (written) {
        for (const std::string_view line : lines)
            output.write(line);
        written = output.finish();
    }
    if (output.stopped())
        return ExitCode::Interrupted;
    if (output.readerGone())
        return ExitCode::ReaderGone;
    if (!written) {
        listsiftTool().complain(err, written.message);
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}
