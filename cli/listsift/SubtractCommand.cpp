// SPDX-License-Identifier: GPL-3.0-or-later
#include "SubtractCommand.h"

#include "ExitCode.h"
#include "ListInput.h"
#include "sift/ComparisonRun.h"
#include "text/TextFile.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <sys/stat.h>

using namespace kel;

namespace {

// The window's message, with the list it is about and why.
void pleaseEnterFile(const std::string& list, std::ostream& err) {
    // Gives the reason for an unusable list: errno's text when stat fails, "Is a directory" for a
    // folder, and otherwise a generic reason.
    struct stat st {};
    const char* why = ::stat(list.c_str(), &st) != 0 ? std::strerror(errno)
                      : S_ISDIR(st.st_mode)          ? "Is a directory"
                                                     : "not a list that can be read";
    listsiftTool().complain(err, std::string(kPleaseEnterFile) + " " + list + ": " + why);
}

} // namespace

SubtractCommand::SubtractCommand()
    : ListCommand("subtract", "A B",
                  "the lines of A that are not a whole line of B, in A's order") {}

// Exactly two operands are needed. Only one of them may be "-", since standard input cannot be
// read for both.
std::string SubtractCommand::misuse(const ListsiftOptions& options) const {
    if (options.operands.size() != 2)
        return "subtract needs two lists, A and B";
    if (options.operands[0] == "-" && options.operands[1] == "-")
        return "standard input given twice";
    return {};
}

int SubtractCommand::run(const ListsiftOptions& options, std::ostream& out, std::ostream& err,
                         const std::atomic<bool>& stop) const {
    // Both lists are resolved before either is checked, so B is still spooled when A fails. The
    // failure is then reported for A if A's path is empty, otherwise for B.
    const std::string a = readablePath(options.operands[0], stop, err);
    const std::string b = readablePath(options.operands[1], stop, err);
    if (a.empty() || b.empty()) {
        pleaseEnterFile(options.operands[a.empty() ? 0 : 1], err);
        return ExitCode::Trouble;
    }
    ListComparison comparison;
    CompareParams params{a, b};
    // The lines of A found in B are kept only when --found asks for them.
    params.keepLinesInB = options.found.has_value();
    params.keys = options.keys;
    params.mapFiles = true;
    const CompareResult result = ComparisonRun(comparison, params).run(stop);

    using Outcome = CompareResult::Outcome;
    // The engine's outcomes map to exit codes. Missing or unreadable lists give Trouble (2). A
    // read that fails part way gives Failed (1). Stopped and Completed go on to be written.
    switch (result.outcome) {
    case Outcome::MissingFile:
        // If A exists, the missing list is taken to be B; otherwise it is A.
        pleaseEnterFile(options.operands[fileExists(a) ? 1 : 0], err);
        return ExitCode::Trouble;
    case Outcome::Unreadable:
        listsiftTool().complain(err, std::string(kPleaseEnterFile) + " " + result.status.message);
        return ExitCode::Trouble;
    case Outcome::ReadFailed:
        listsiftTool().complain(err, result.status.message);
        return ExitCode::Failed;
    case Outcome::Stopped:
    case Outcome::Completed:
        break;
    }
    // Stop is checked again after a run that completed, so nothing is written once a stop has
    // come.
    if (result.outcome == Outcome::Stopped || stop.load()) {
        listsiftTool().complain(err, "interrupted");
        return ExitCode::Interrupted;
    }
    // The new lines are written first. The --found list follows unless that first write was
    // interrupted or lost its reader. It uses the same explicit line end, but its default end
    // follows its own path.
    int written = options.output.write(*result.last.newLines, out, err, stop);
    if (options.found && written != ExitCode::Interrupted && written != ExitCode::ReaderGone) {
        const int found = ListOutput{options.found, options.output.lineEnd}.write(
            *result.last.linesInB, out, err, stop);
        // A failed --found write replaces the code of the first write. A --found write that
        // succeeds keeps the first write's code, including Failed.
        if (found != ExitCode::Done)
            written = found;
    }
    if (written == ExitCode::Interrupted)
        listsiftTool().complain(err, "interrupted");
    // The counts are printed only for runs that were neither interrupted nor lost their reader.
    if (written == ExitCode::Interrupted || written == ExitCode::ReaderGone)
        return written;
    err << "New: " << result.last.newSize << "\n"
        << "Found in B: " << result.last.foundSize << "\n";
    return written;
}
