#include "ListsiftCli.h"

#include "CliArgs.h"
#include "sift/ComparisonRun.h"
#include "sift/FilterRun.h"
#include "sift/FilterSession.h"
#include "text/TextFile.h"

#include <filesystem>
#include <ostream>

namespace {

using namespace kel;

const char* const kUsage =
    "Usage: listsift-cli dedupe [-o OUT] FILE...\n"
    "       listsift-cli subtract [-o OUT] [--found OUT2] A B\n"
    "\n"
    "dedupe    keeps every line with an \"@\" once, in order of first appearance\n"
    "          over the files in order; the counts go to standard error\n"
    "subtract  the lines of A that are not a whole line of B, in A's order\n"
    "\n"
    "  -o FILE        write the lines to FILE (CR LF after every line)\n"
    "                 instead of standard output (LF)\n"
    "  --found FILE   subtract: write the lines of A found in B to FILE\n"
    "  -h, --help     this text\n";

const std::vector<std::string> kValueOptions = {"-o", "--found"};

int usageError(std::ostream& err, const std::string& message) {
    err << "listsift-cli: " << message << "\n\n" << kUsage;
    return 2;
}

void printLines(std::ostream& out, const EntryList& lines) {
    std::string buf;
    constexpr std::size_t kFlushAt = 1 << 20;
    for (const std::string_view line : lines) {
        buf.append(line).push_back('\n');
        if (buf.size() >= kFlushAt) {
            out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
            buf.clear();
        }
    }
    out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
    out.flush();
}

// To the file when one is named, else to out. False when it failed.
bool emit(const std::optional<std::string>& path, const EntryList& lines, std::ostream& out,
          std::ostream& err) {
    if (!path) {
        printLines(out, lines);
        return true;
    }
    if (IoStatus written = writeLines(*path, lines); !written) {
        err << "listsift-cli: " << written.message << "\n";
        return false;
    }
    return true;
}

int dedupe(const CliArgs& args, std::ostream& out, std::ostream& err,
           const std::atomic<bool>& stop) {
    if (args.has("--found"))
        return usageError(err, "--found belongs to subtract");
    const std::vector<std::string> files(args.positional().begin() + 1, args.positional().end());
    if (files.empty())
        return usageError(err, "dedupe needs at least one FILE");

    FilterSession session;
    for (const std::string& file : files) {
        if (!fileExists(file)) {
            std::error_code ec;
            // Folders and hidden files count as missing too.
            err << "listsift-cli: skipped, "
                << (std::filesystem::exists(file, ec) ? "not an ordinary file: " : "no such file: ")
                << file << "\n";
        }
        session.addToQueue(file);
    }
    const FilterResult result = FilterRun(session).run(stop);
    for (const std::string& message : session.unreadable())
        err << "listsift-cli: skipped, " << message << "\n";

    const bool written = emit(args.value("-o"), *session.found(), out, err);
    err << session.summary("\n") << "\n";
    if (!result.completed)
        return 130;
    return written ? 0 : 1;
}

int subtract(const CliArgs& args, std::ostream& out, std::ostream& err,
             const std::atomic<bool>& stop) {
    if (args.positional().size() != 3)
        return usageError(err, "subtract needs two lists, A and B");
    ListComparison comparison;
    const CompareResult result =
        ComparisonRun(comparison, {args.positional()[1], args.positional()[2]}).run(stop);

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
    case Outcome::Completed:
    case Outcome::Stopped:
        break;
    }
    bool written = emit(args.value("-o"), *result.last.newLines, out, err);
    if (const auto foundPath = args.value("--found")) {
        if (IoStatus found = writeLines(*foundPath, *result.last.linesInB); !found) {
            err << "listsift-cli: " << found.message << "\n";
            written = false;
        }
    }
    err << "New: " << result.last.newSize << "\n"
        << "Found in B: " << result.last.foundSize << "\n";
    if (result.outcome == Outcome::Stopped)
        return 130;
    return written ? 0 : 1;
}

} // namespace

int runListsiftCli(int argc, char** argv, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>& stop) {
    const CliArgs args(argc, argv, kValueOptions);
    if (!args.ok())
        return usageError(err, args.error());
    if (args.has("-h") || args.has("--help")) {
        out << kUsage;
        return 0;
    }
    if (const auto unknown = args.unknown({"-o", "--found"}); !unknown.empty())
        return usageError(err, "unknown option " + unknown.front());
    if (args.positional().empty())
        return usageError(err, "no command given");
    const std::string& command = args.positional().front();
    if (command == "dedupe")
        return dedupe(args, out, err, stop);
    if (command == "subtract")
        return subtract(args, out, err, stop);
    return usageError(err, "unknown command " + command);
}
