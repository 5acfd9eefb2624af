// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListsiftCli.h"

#include "CliArgs.h"
#include "FdStreambuf.h"
#include "KelVersion.h"
#include "StreamInput.h"
#include "sift/ComparisonRun.h"
#include "sift/FilterRun.h"
#include "sift/FilterSession.h"
#include "text/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <ostream>
#include <sys/stat.h>

namespace {

using namespace kel;

const char* const kUsage =
    "Usage: listsift-cli dedupe [options] FILE...\n"
    "       listsift-cli subtract [options] A B\n"
    "\n"
    "dedupe    keeps every line with an \"@\" once, in order of first appearance\n"
    "          over the files in order; the counts go to standard error\n"
    "subtract  the lines of A that are not a whole line of B, in A's order\n"
    "A FILE may be \"-\" (standard input) or a FIFO.\n"
    "\n"
    "  -o, --output FILE      write the lines to FILE (CR LF after every line)\n"
    "                         instead of standard output (LF); \"-\" is standard output\n"
    "  --found FILE           subtract: write the lines of A found in B to FILE\n"
    "  --line-ending lf|crlf  the line end of every output\n"
    "  -h, --help             this text\n"
    "      --version          the program's name and version\n"
    "\n"
    "Exit status: 0 done, 1 an output could not be written or memory ran out, 2 a\n"
    "usage error or a list that could not be read, 130 interrupted (no output is\n"
    "replaced).\n";

const std::vector<CliOption> kOptions = {
    {"output", 'o', true}, {"found", 0, true},    {"line-ending", 0, true},
    {"help", 'h', false},  {"version", 0, false},
};

int usageError(std::ostream& err, const std::string& message) {
    err << "listsift-cli: " << message << "\n\n" << kUsage;
    return 2;
}

struct Output {
    std::optional<std::string> path; // none or "-": standard output
    std::optional<std::string> lineEnd;
};

// To the file when one is named, else to out. False when it failed.
bool emit(const Output& output, const EntryList& lines, std::ostream& out, std::ostream& err) {
    const bool toStream = !output.path || *output.path == "-";
    const std::string lineEnd = output.lineEnd             ? *output.lineEnd
                                : toStream && !output.path ? "\n"
                                                           : "\r\n";
    if (!toStream) {
        if (IoStatus written = writeLines(*output.path, lines, LineWriter::Mode::Atomic, lineEnd);
            !written) {
            err << "listsift-cli: " << written.message << "\n";
            return false;
        }
        return true;
    }
    std::string buf;
    constexpr std::size_t kFlushAt = 1 << 20;
    const auto write = [&out](std::string_view bytes) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    for (const std::string_view line : lines) {
        // A long line is written as it is, not copied into the buffer.
        if (line.size() >= kFlushAt) {
            write(buf);
            buf.clear();
            write(line);
        } else {
            buf.append(line);
        }
        buf.append(lineEnd);
        if (buf.size() >= kFlushAt) {
            write(buf);
            buf.clear();
        }
    }
    write(buf);
    out.flush();
    if (!out) {
        err << "listsift-cli: cannot write standard output: " << streamFailure(out) << "\n";
        return false;
    }
    return true;
}

// The path the engines read a list from: a stream ("-", a FIFO) is first
// copied to a temporary file. Empty when it cannot be read.
std::string readablePath(const std::string& file, const std::atomic<bool>& stop,
                         std::ostream& err) {
    if (!StreamInput::isStream(file))
        return normalizedRoute(file);
    IoStatus status;
    std::string path = StreamInput::spool(file, status, stop);
    if (path.empty())
        err << "listsift-cli: " << status.message << "\n";
    return path;
}

int dedupe(const CliArgs& args, const Output& output, std::ostream& out, std::ostream& err,
           const std::atomic<bool>& stop) {
    if (args.has("found"))
        return usageError(err, "--found belongs to subtract");
    const std::vector<std::string> files(args.positional().begin() + 1, args.positional().end());
    if (files.empty())
        return usageError(err, "dedupe needs at least one FILE");
    if (std::count(files.begin(), files.end(), "-") > 1)
        return usageError(err, "standard input given twice");

    bool failedRoute = false;
    FilterSession session;
    for (const std::string& file : files) {
        const std::string path = readablePath(file, stop, err);
        if (path.empty()) {
            failedRoute = true;
            continue;
        }
        if (!fileExists(path)) {
            struct stat st {};
            const bool there = ::stat(path.c_str(), &st) == 0;
            err << "listsift-cli: cannot open " << file << ": "
                << (!there                ? std::strerror(errno)
                    : S_ISDIR(st.st_mode) ? "Is a directory"
                                          : "a hidden file, skipped")
                << "\n";
            failedRoute = true;
            continue;
        }
        session.addToQueue(path);
    }
    const FilterResult result = FilterRun(session).run(stop);
    for (const std::string& message : session.unreadable()) {
        err << "listsift-cli: " << message << "\n";
        failedRoute = true;
    }
    if (!result.completed || stop.load()) {
        err << "listsift-cli: interrupted\n";
        return 130;
    }
    const bool written = emit(output, *session.found(), out, err);
    err << session.summary("\n") << "\n";
    if (!written)
        return 1;
    return failedRoute ? 2 : 0;
}

int subtract(const CliArgs& args, const Output& output, std::ostream& out, std::ostream& err,
             const std::atomic<bool>& stop) {
    if (args.positional().size() != 3)
        return usageError(err, "subtract needs two lists, A and B");
    if (args.positional()[1] == "-" && args.positional()[2] == "-")
        return usageError(err, "standard input given twice");
    const std::string a = readablePath(args.positional()[1], stop, err);
    const std::string b = readablePath(args.positional()[2], stop, err);
    if (a.empty() || b.empty()) {
        err << kPleaseEnterFile << "\n";
        return 2;
    }
    ListComparison comparison;
    CompareParams params{a, b};
    params.keepLinesInB = args.has("found");
    const CompareResult result = ComparisonRun(comparison, params).run(stop);

    using Outcome = CompareResult::Outcome;
    switch (result.outcome) {
    case Outcome::MissingFile:
        err << kPleaseEnterFile << "\n";
        return 2;
    case Outcome::Unreadable:
        err << kPleaseEnterFile << "\n"
            << "listsift-cli: " << result.status.message << "\n";
        return 2;
    case Outcome::ReadFailed:
        err << "listsift-cli: " << result.status.message << "\n";
        return 1;
    case Outcome::Stopped:
        err << "listsift-cli: interrupted\n";
        return 130;
    case Outcome::Completed:
        break;
    }
    if (stop.load()) {
        err << "listsift-cli: interrupted\n";
        return 130;
    }
    bool written = emit(output, *result.last.newLines, out, err);
    if (const auto foundPath = args.value("found"))
        written &= emit(Output{foundPath, output.lineEnd}, *result.last.linesInB, out, err);
    err << "New: " << result.last.newSize << "\n"
        << "Found in B: " << result.last.foundSize << "\n";
    return written ? 0 : 1;
}

} // namespace

int runListsiftCli(int argc, char** argv, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>& stop) {
    const CliArgs args(argc, argv, kOptions);
    if (!args.ok())
        return usageError(err, args.error());
    if (args.has("help")) {
        out << kUsage;
        return 0;
    }
    if (args.has("version")) {
        out << "Kelsieve " << kVersion << "\n";
        return 0;
    }
    Output output{args.value("output"), std::nullopt};
    if (const auto ending = args.value("line-ending")) {
        if (*ending == "lf")
            output.lineEnd = "\n";
        else if (*ending == "crlf")
            output.lineEnd = "\r\n";
        else
            return usageError(err, "--line-ending takes lf or crlf");
    }
    if (args.positional().empty())
        return usageError(err, "no command given");
    const std::string& command = args.positional().front();
    try {
        if (command == "dedupe")
            return dedupe(args, output, out, err, stop);
        if (command == "subtract")
            return subtract(args, output, out, err, stop);
    } catch (const std::bad_alloc&) {
        // Every output is written whole or not at all: a file not yet
        // written when memory ran out is the old one.
        err << "listsift-cli: out of memory\n";
        return 1;
    }
    return usageError(err, "unknown command " + command);
}
