// SPDX-License-Identifier: GPL-3.0-or-later
#include "DedupeCommand.h"

#include "ExitCode.h"
#include "LineOutput.h"
#include "ListInput.h"
#include "sift/FilterRun.h"
#include "sift/FilterSession.h"
#include "text/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>
#include <sys/stat.h>

using namespace kel;

namespace {

// How often the found lines are handed on while the files are read.
constexpr std::chrono::milliseconds kReportEvery{20};

// Why a path the engine will not read was refused.
const char* refusal(const std::string& path) {
    // Called only after fileExists refused the path. A failed stat gives errno's text, and a
    // directory is named as one. Any other path that exists is reported as a hidden file that was
    // skipped.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    return S_ISDIR(st.st_mode) ? "Is a directory" : "a hidden file, skipped";
}

} // namespace

DedupeCommand::DedupeCommand()
    : ListCommand("dedupe", "[FILE...]",
                  "keeps every line with an \"@\" once, in order of first appearance\n"
                  "over the files in order; the counts go to standard error") {}

// Checks run in this order and the first that fails is the message. --found belongs only to
// subtract. At least one FILE is needed. "-" may appear only once, since standard input can be
// read only once.
std::string DedupeCommand::misuse(const ListsiftOptions& options) const {
    if (options.found)
        return "--found belongs to subtract";
    if (options.operands.empty())
        return "dedupe needs at least one FILE";
    if (std::count(options.operands.begin(), options.operands.end(), "-") > 1)
        return "standard input given twice";
    return {};
}

int DedupeCommand::run(const ListsiftOptions& options, std::ostream& out, std::ostream& err,
                       const std::atomic<bool>& stop) const {
    // Set by any file that is skipped. The remaining files are still deduplicated, and the exit
    // becomes Trouble instead of Done at the end.
    bool failedRoute = false;
    FilterSession session;
    session.setLineKeys(options.keys);
    session.setMapFiles(true);
    // Operands are resolved in their given order. When readablePath returns empty, it has already
    // told the reason on err.
    for (const std::string& file : options.operands) {
        const std::string path = readablePath(file, stop, err);
        if (path.empty()) {
            failedRoute = true;
            continue;
        }
        if (!fileExists(path)) {
            listsiftTool().complain(err, "cannot open " + file + ": " + refusal(path));
            failedRoute = true;
            continue;
        }
        // Files are queued in operand order, so "first appearance" follows the order of the files
        // on the command line.
        session.addToQueue(path);
    }
    // The lines go out as they are found, each file's once it is read.
    LineOutput output(options.output.path, out, options.output.lineEndOr(), &stop);
    // A stop that arrives while the output is being opened is reported as an interruption. Any
    // other failure to open ends the run with Failed before any file is read.
    if (const IoStatus opened = output.open(); !opened) {
        if (output.stopped()) {
            listsiftTool().complain(err, "interrupted");
            return ExitCode::Interrupted;
        }
        listsiftTool().complain(err, opened.message);
        return ExitCode::Failed;
    }
    // Counts the lines already sent. writeFound sends only the tail from written up to size, so it
    // relies on the found list growing between calls. Example: size 5 after one report and 8 after
    // the next writes entries 5, 6 and 7.
    std::size_t written = 0;
    const auto writeFound = [&](const EntryList& found, std::size_t size) {
        for (; written < size; ++written)
            output.write(found[written]);
        output.flush();
    };
    // The run sees the stop, or an output that failed, at its next report.
    std::atomic<bool> quit{stop.load()};
    const FilterResult result =
        FilterRun(session, FilterParams{kReportEvery}).run(quit, [&](const FilterBatch& batch) {
            if (batch.found)
                writeFound(*batch.found, batch.foundSize);
            if (stop.load() || output.failed())
                quit = true;
        });
    // Files the session could not read during the run are told only after it ends. Each one marks
    // the run as failedRoute.
    for (const std::string& message : session.unreadable()) {
        listsiftTool().complain(err, message);
        failedRoute = true;
    }
    // Sends the lines found after the last report. This is skipped when the output failed or a
    // stop came, and finish below then decides the exit.
    if (!output.failed() && !stop.load())
        writeFound(*session.found(), session.found()->size());
    // finish is called on every path, and its status is checked only after the reader-gone and
    // interruption cases.
    const IoStatus finished = output.finish();
    if (output.readerGone())
        return ExitCode::ReaderGone;
    // A run that did not complete while the output is still fine can only have been stopped. An
    // incomplete run caused by a failed output falls through to Failed.
    if (output.stopped() || stop.load() || (!result.completed && !output.failed())) {
        listsiftTool().complain(err, "interrupted");
        return ExitCode::Interrupted;
    }
    if (!finished)
        listsiftTool().complain(err, finished.message);
    // The summary reaches standard error even when finishing the output failed. It is printed
    // before that failure sets the exit code.
    err << session.summary("\n") << "\n";
    if (!finished)
        return ExitCode::Failed;
    return failedRoute ? ExitCode::Trouble : ExitCode::Done;
}
