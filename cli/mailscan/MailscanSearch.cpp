// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailscanSearch.h"

#include "MailscanState.h"
#include "ProgressLine.h"
#include "StreamInput.h"
#include "base/AddressChars.h"
#include "run/SearchRun.h"

#include <chrono>
#include <optional>
#include <ostream>

using namespace kel;

namespace {

// How often the run hands settled addresses to the output: well under a
// tenth of any run worth waiting for.
constexpr std::chrono::milliseconds kFeedEvery{20};

// False, the reason told on err, when the stream could not be read whole.
bool scanStream(SearchSession& session, const std::string& route, MailscanOutput& output,
                ProgressLine& progress, const std::atomic<bool>& stop, std::ostream& err) {
    // If open fails, status keeps the reason that open set, and it is reported below.
    IoStatus status;
    const int fd = StreamInput::open(route, status);
    if (fd >= 0) {
        // Pieces end at a byte that no address holds: none is cut.
        status = StreamInput::readPieces(
            fd, route,
            [](char c) {
                // A piece may end only at a byte that is neither '@' nor an address character, so
                // an address never spans two pieces.
                return c != '@' && !AddressChars::isAddressChar(static_cast<unsigned char>(c));
            },
            [&](std::string_view piece) {
                // Each piece is scanned like a line whose source is the stream's route.
                session.scanLine(piece, route);
                progress.update(session.state().processed.size(), session.state().results.size());
                // The callback returns feed's result, which is false once the output has failed or
                // been stopped.
                return output.feed(session.state());
            },
            stop);
    }
    if (!status)
        mailscanTool().complain(err, status.message);
    return status.ok;
}

} // namespace

bool startSearch(SearchSession& session, const MailscanRoutes& routes, std::ostream& err) {
    // start is told whether any stream was named, as well as the queue it already holds.
    switch (session.start(!routes.streams.empty())) {
    case SearchSession::StartResult::NoExtensions:
        mailscanTool().complain(err,
                                "Specify at least one file extension type to start searching.");
        return false;
    case SearchSession::StartResult::EmptyQueue:
        mailscanTool().complain(err, "Specify the directory to start with.");
        return false;
    case SearchSession::StartResult::Started:
        break;
    }
    return true;
}

SearchEnd runSearch(SearchSession& session, const MailscanRoutes& routes,
                    const MailscanOptions& options, MailscanOutput& output,
                    const std::atomic<bool>& stop, std::ostream& err) {
    SearchEnd end;
    // Keeping the progress line in an optional lets reset at the end destroy it before the notes
    // are written to err.
    std::optional<ProgressLine> progress;
    progress.emplace(options.progress);
    // Writes what a loaded state already holds before any new input is read.
    output.feed(session.state());
    for (const std::string& route : routes.streams)
        if (!scanStream(session, route, output, *progress, stop, err))
            end.streamFailed = true;

    RunParams params{options.threads, kFeedEvery};
    // Checkpoints need both a --state path and a positive interval; an interval of 0 turns them
    // off.
    if (options.statePath && options.checkpointEvery.count() > 0) {
        params.checkpoint = [&](const SearchState& state) {
            checkpointState(options, state);
        };
        params.checkpointEvery = options.checkpointEvery;
    }
    SearchRun run(session, params);
    // A big file's addresses go out part by part as they are merged.
    session.setMergeYield([&] { return output.feed(session.state()) && !stop.load(); });
    // Runs between pieces of work: a failed output cancels the remaining work, and progress is
    // redrawn with the processed and found counts.
    const auto between = [&](const SearchSession& s) {
        if (!output.feed(s.state()))
            run.cancelWork();
        progress->update(s.state().processed.size(), s.state().results.size());
    };
    // Covers an output that failed before the run began.
    if (!output.feed(session.state()))
        run.cancelWork();
    run.run(stop, between);
    // The yield captures output and stop by reference, so it is cleared before the session can
    // outlive them.
    session.setMergeYield({});
    progress.reset();
    for (const std::string& note : session.notes())
        mailscanTool().complain(err, note);
    // Either the stop flag or an output that stopped on its own counts as an interruption.
    end.interrupted = stop.load() || output.stopped();
    return end;
}
