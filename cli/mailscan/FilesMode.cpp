// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilesMode.h"

#include "ExitCode.h"
#include "LineOutput.h"
#include "MailscanExit.h"
#include "MailscanRoutes.h"
#include "MailscanSearch.h"
#include "MailscanState.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <ostream>
#include <string>
#include <unordered_set>

using namespace kel;

namespace {

// Why a folder that listed nothing could not be listed; empty when it is
// simply empty. A path too long to open is listed piece by piece by the
// search, so it is taken as listed.
std::string listingFailure(const std::string& folder) {
    if (folder.size() >= PATH_MAX)
        return {};
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return std::strerror(errno);
    ::closedir(dir);
    return {};
}

} // namespace

int runFilesMode(const MailscanOptions& options, std::ostream& out, std::ostream& err,
                 const std::atomic<bool>& stop, SearchSession::CacheLister cacheLister) {
    std::optional<SearchState> state = loadState(options, err);
    if (!state)
        return ExitCode::Trouble;
    MailscanRoutes routes = gatherRoutes(options, *state, err);
    MailscanOutcome outcome;
    outcome.readFailed = routes.failed;
    // A stream has no name to list: only the search itself can read it.
    for (const std::string& stream : routes.streams) {
        mailscanTool().complain(err, "cannot list a stream: " + stream);
        outcome.readFailed = true;
    }
    routes.streams.clear();
    SearchSession session(std::move(*state), {}, std::move(cacheLister));
    session.setExcludedNames(ExcludedNames(options.excluded));
    if (!startSearch(session, routes, err))
        return ExitCode::Trouble;

    LineOutput output(options.output, out, options.nullSeparated ? std::string(1, '\0') : "\n");
    IoStatus written = output.open();
    // The search reads a file that comes up twice once, at its first turn.
    std::unordered_set<std::string> listed;
    const std::deque<std::string>& queue = session.state().queue;
    while (written && !queue.empty() && !stop.load()) {
        const std::string& head = queue.front();
        EntryWork work;
        switch (entryKind(head)) {
        case EntryKind::File:
            if (!session.state().processed.contains(head) && listed.insert(head).second)
                output.write(head);
            break;
        case EntryKind::Folder:
            work = session.prepare(head, &stop);
            if (work.children.empty())
                if (const std::string why = listingFailure(head); !why.empty()) {
                    mailscanTool().complain(err, "cannot open " + head + ": " + why);
                    outcome.readFailed = true;
                }
            break;
        case EntryKind::InternetCache:
            work = session.prepare(head, &stop);
            break;
        }
        session.applyHead(std::move(work));
    }
    session.finish();
    outcome.interrupted = stop.load();
    if (outcome.interrupted) {
        mailscanTool().complain(err, "interrupted");
        return exitCodeFor(outcome);
    }
    if (written)
        written = output.finish();
    if (!written) {
        mailscanTool().complain(err, written.message);
        outcome.writeFailed = true;
    }
    return exitCodeFor(outcome);
}
