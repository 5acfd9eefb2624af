// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailscanCli.h"

#include "ExitCode.h"
#include "FilesMode.h"
#include "MailscanExit.h"
#include "MailscanOptions.h"
#include "MailscanOutput.h"
#include "MailscanReport.h"
#include "MailscanRoutes.h"
#include "MailscanSearch.h"
#include "MailscanState.h"
#include "MergeMode.h"

using namespace kel;

int runMailscanCli(int argc, char** argv, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>& stop, SearchSession::CacheLister cacheLister) {
    const CliTool& tool = mailscanTool();
    const CliArgs args = tool.parse(argc, argv);
    if (const auto settled = tool.openingExit(args, out, err))
        return *settled;
    std::string misuse;
    const std::optional<MailscanOptions> options = readMailscanOptions(args, misuse);
    if (!options)
        return tool.usageError(err, misuse);
    // --files and --merge leave here before any state is loaded. The option checks have already
    // made sure they do not appear together.
    if (options->listFiles)
        return runFilesMode(*options, out, err, stop, std::move(cacheLister));
    if (options->merge)
        return runMergeMode(*options, out, err, stop);

    // When the state cannot be loaded, loadState has already told why, and the run ends with
    // Trouble.
    std::optional<SearchState> state = loadState(*options, err);
    if (!state)
        return ExitCode::Trouble;
    const MailscanRoutes routes = gatherRoutes(*options, *state, err);
    SearchSession session(std::move(*state), {}, std::move(cacheLister));
    session.setExcludedNames(ExcludedNames(options->excluded));
    if (!startSearch(session, routes, err))
        return ExitCode::Trouble;
    MailscanOutput output(*options, out, stop);
    // When opening the output fails, a stop during the open gives Interrupted; any other failure
    // gives Failed.
    if (!output.open(err)) {
        if (!output.stopped())
            return ExitCode::Failed;
        tool.complain(err, "interrupted");
        return ExitCode::Interrupted;
    }
    const SearchEnd end = runSearch(session, routes, *options, output, stop, err);

    MailscanOutcome outcome;
    // The output is finished only for a search that was not interrupted and still has its reader.
    // Otherwise it is abandoned, so an existing -o FILE stays as it was.
    if (!end.interrupted && !output.readerGone())
        outcome.writeFailed = !output.finish(session.state(), err);
    else
        output.abandon();
    outcome.interrupted = end.interrupted || output.stopped();
    outcome.readerGone = output.readerGone();
    if (outcome.interrupted)
        tool.complain(err, "interrupted");
    // The state is saved even after an interruption, which lets a later run resume. A failed save
    // counts as a failed write.
    if (!saveState(*options, session.state(), err))
        outcome.writeFailed = true;
    // The summary is skipped with --quiet and when the reader of the output is gone.
    if (!options->quiet && !outcome.readerGone)
        printSummary(err, session.counters());
    // Read failures are gathered last, from the routes, the streams and the files the search could
    // not read. They count only when nothing above them in exitCodeFor applies.
    outcome.readFailed = routes.failed || end.streamFailed || session.counters().unreadable > 0;
    return exitCodeFor(outcome);
}
