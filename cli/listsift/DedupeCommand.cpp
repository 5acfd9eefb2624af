// SPDX-License-Identifier: GPL-3.0-or-later
#include "DedupeCommand.h"

#include "ExitCode.h"
#include "ListInput.h"
#include "sift/FilterRun.h"
#include "sift/FilterSession.h"
#include "text/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <sys/stat.h>

using namespace kel;

namespace {

// Why a path the engine will not read was refused.
const char* refusal(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    return S_ISDIR(st.st_mode) ? "Is a directory" : "a hidden file, skipped";
}

} // namespace

DedupeCommand::DedupeCommand()
    : ListCommand("dedupe", "FILE...",
                  "keeps every line with an \"@\" once, in order of first appearance\n"
                  "over the files in order; the counts go to standard error") {}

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
    bool failedRoute = false;
    FilterSession session;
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
        session.addToQueue(path);
    }
    const FilterResult result = FilterRun(session).run(stop);
    for (const std::string& message : session.unreadable()) {
        listsiftTool().complain(err, message);
        failedRoute = true;
    }
    if (!result.completed || stop.load()) {
        listsiftTool().complain(err, "interrupted");
        return ExitCode::Interrupted;
    }
    const int written = options.output.write(*session.found(), out, err, stop);
    if (written == ExitCode::Interrupted)
        listsiftTool().complain(err, "interrupted");
    if (written == ExitCode::Interrupted || written == ExitCode::ReaderGone)
        return written;
    err << session.summary("\n") << "\n";
    if (written != ExitCode::Done)
        return written;
    return failedRoute ? ExitCode::Trouble : ExitCode::Done;
}
