// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailscanSearch.h"

#include "StreamInput.h"
#include "base/AddressChars.h"
#include "run/SearchRun.h"

#include <chrono>
#include <iomanip>
#include <ostream>

using namespace kel;

namespace {

// How often the run hands settled addresses to the output: well under a
// tenth of any run worth waiting for.
constexpr std::chrono::milliseconds kFeedEvery{20};
constexpr std::chrono::milliseconds kDrawEvery{200};

void printProgress(std::ostream& err, const SearchSession& session,
                   std::chrono::steady_clock::time_point started) {
    const SearchCounters& c = session.counters();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double mib = static_cast<double>(c.bytesRead) / (1024.0 * 1024.0);
    err << "\r\033[Kfiles " << session.state().processed.size() << ", " << std::fixed
        << std::setprecision(1) << mib << " MiB, addresses " << session.state().results.size()
        << ", " << (seconds > 0 ? mib / seconds : 0.0) << " MiB/s" << std::flush;
}

// False, the reason told on err, when the stream could not be read whole.
bool scanStream(SearchSession& session, const std::string& route, MailscanOutput& output,
                const std::atomic<bool>& stop, std::ostream& err) {
    IoStatus status;
    const int fd = StreamInput::open(route, status);
    if (fd >= 0) {
        // Pieces end at a byte that no address holds: none is cut.
        status = StreamInput::readPieces(
            fd, route,
            [](char c) {
                return c != '@' && !AddressChars::isAddressChar(static_cast<unsigned char>(c));
            },
            [&](std::string_view piece) {
                session.scanLine(piece, route);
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
    switch (session.start(!routes.streams.empty())) {
    case SearchSession::StartResult::NoExtensions:
        err << "Specify at least one file extension type to start searching.\n";
        return false;
    case SearchSession::StartResult::EmptyQueue:
        err << "Specify the directory to start with.\n";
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
    output.feed(session.state());
    for (const std::string& route : routes.streams)
        if (!scanStream(session, route, output, stop, err))
            end.streamFailed = true;

    const auto started = std::chrono::steady_clock::now();
    auto drawn = started - kDrawEvery;
    SearchRun run(session, RunParams{options.threads, kFeedEvery});
    // A big file's addresses go out part by part as they are merged.
    session.setMergeYield([&] { return output.feed(session.state()) && !stop.load(); });
    const auto between = [&](const SearchSession& s) {
        if (!output.feed(s.state()))
            run.cancelWork();
        const auto now = std::chrono::steady_clock::now();
        if (options.progress && now - drawn >= kDrawEvery) {
            printProgress(err, s, started);
            drawn = now;
        }
    };
    if (!output.feed(session.state()))
        run.cancelWork();
    run.run(stop, between);
    session.setMergeYield({});
    if (options.progress)
        err << "\r\033[K" << std::flush;
    for (const std::string& note : session.notes())
        mailscanTool().complain(err, note);
    end.interrupted = stop.load() || output.stopped();
    return end;
}
