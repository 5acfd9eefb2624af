// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailscanOptions.h"

#include "tables/SearchState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const char* const kSynopsis =
    "Usage: mailscan-cli [options] [ROUTE...]\n"
    "       mailscan-cli --files [options] ROUTE...\n"
    "       mailscan-cli --merge [options] PART.csv...\n"
    "Finds every email address in the files under each ROUTE: a folder, a file,\n"
    "\"-\" or a FIFO (read as a stream, before the rest; not kept in --state),\n"
    "or \"<< INTERNET TEMP FILES >>\" for the browsers' cached files. Without a\n"
    "ROUTE, standard input is read when it is not a terminal.\n";

const char* const kEpilogue =
    "Exit status: 0 done, 1 an output could not be written, 2 a usage error or a\n"
    "route or state that could not be read, 130 interrupted (the old -o FILE\n"
    "stays); a reader of standard output that goes away ends it by SIGPIPE.\n";

// In the order of MailscanOptions::filters.
const std::array<const char*, 4> kFilterOptions = {"keep-domains", "remove-domains", "keep-names",
                                                   "remove-names"};

// The help text for --ext is built from the default extension list, so the usage shows the
// defaults the search actually uses.
std::vector<CliOption> options() {
    return {
        {.name = "ext",
         .value = "LIST",
         .help = "extensions to search (default: " + std::string(kel::kDefaultExtensions) + ")"},
        {.name = "exclude",
         .value = "GLOB",
         .help = "leave out the folders and files met on the way whose\n"
                 "name matches GLOB (fnmatch(3): * ? [...], case counts;\n"
                 "repeatable); also the names --files-from lists and the\n"
                 "entries a resumed --state queues, not the routes named\n"
                 "on the command line"},
        {.name = "keep-domains",
         .value = "LIST",
         .help = "keep only addresses ending with one of these"},
        {.name = "remove-domains",
         .value = "LIST",
         .help = "drop addresses ending with one of these"},
        {.name = "keep-names",
         .value = "LIST",
         .help = "keep only addresses containing one of these"},
        {.name = "remove-names", .value = "LIST", .help = "drop addresses containing one of these"},
        {.name = "known-tlds",
         .help = "drop addresses whose top-level domain is not in the\n"
                 "public suffix list (example, test, invalid and\n"
                 "localhost count as known); not kept in --state"},
        {.name = "sort", .help = "sort the addresses, ignoring case"},
        {.name = "format",
         .value = "text|csv",
         .help = "text: one address per line (the default); csv:\n"
                 "address,count,first_file (RFC 4180, CR LF)"},
        {.name = "domains",
         .help = "instead of the addresses, how many each domain\nholds, largest first"},
        {.name = "output",
         .letter = 'o',
         .value = "FILE",
         .help = "write the addresses to FILE instead of standard output;\n"
                 "\"-\" is standard output; the old FILE stays until the run\n"
                 "ends unstopped"},
        {.name = "line-ending",
         .value = "lf|crlf",
         .help = "the line end of the output (default: CR LF in a file\n"
                 "and in CSV, LF on standard output)"},
        {.name = "files-from",
         .value = "FILE",
         .help = "add the routes named in FILE, one per line (\"-\": standard input)"},
        {.name = "null",
         .letter = '0',
         .help = "--files-from names, and the names --files prints, are\n"
                 "separated by NUL bytes"},
        {.name = "files",
         .help = "print the files a search of the routes would read, in its\n"
                 "order, without reading them"},
        {.name = "merge",
         .help = "merge the --format csv results of searches over shards,\n"
                 "given in shard order, into the result of one search"},
        {.name = "state",
         .value = "FILE",
         .help = "load the working state from FILE, save it back at the end;\n"
                 "an interrupted run resumes where it stopped"},
        {.name = "checkpoint",
         .value = "SECONDS",
         .help = "save the --state FILE during the run too, every SECONDS\n"
                 "(default 30; 0: only at the end), so that a run killed\n"
                 "outright resumes from there; saves are spread out to take\n"
                 "under 2% of the run"},
        {.name = "threads",
         .value = "N",
         .help = "worker threads, 1 to 256 (default: one per core)",
         .choices = "1 2 4 8 16 32 64 128 256"},
        {.name = "progress",
         .help = "show a live progress line on standard error, when it is\n"
                 "a terminal"},
        {.name = "quiet", .letter = 'q', .help = "no summary"},
    };
}

// A whole number of milliseconds from a number of seconds, up to a day.
std::optional<std::chrono::milliseconds> secondsValue(const std::string& text) {
    // The whole text must be a number: with "30s", used stops before the end, so it is refused.
    // NaN fails s >= 0 and infinity fails the upper bound. Partial milliseconds round up: "1.5"
    // gives 1500 ms and "0.0001" gives 1 ms.
    try {
        std::size_t used = 0;
        const double s = std::stod(text, &used);
        if (used == text.size() && s >= 0 && s <= 86400)
            return std::chrono::milliseconds(static_cast<long long>(std::ceil(s * 1000)));
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<unsigned> threadCount(const std::string& text) {
    // Text with no number, or a number outside the range of int, makes stoi throw. That exception
    // is caught, so both cases end as no value.
    try {
        const int n = std::stoi(text);
        if (n >= 1 && n <= 256)
            return static_cast<unsigned>(n);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// What a --files or --merge command line holds that belongs to a search.
std::string modeMisuse(const CliArgs& args, const MailscanOptions& o) {
    // These options only make sense for a search. The first one present is named in the message.
    // Example: --files --sort gives "--sort does not go with --files".
    if (o.listFiles && o.merge)
        return "--files and --merge do not go together";
    std::vector<const char*> foreign;
    if (o.listFiles)
        foreign = {"state",    "checkpoint",   "format",         "domains",    "sort",
                   "progress", "keep-domains", "remove-domains", "keep-names", "remove-names"};
    else if (o.merge)
        foreign = {"state",      "checkpoint", "ext",     "exclude",
                   "files-from", "null",       "threads", "progress"};
    for (const char* name : foreign)
        if (args.has(name))
            return std::string("--") + name + " does not go with --" +
                   (o.listFiles ? "files" : "merge");
    // --merge needs at least one file to merge, given as a positional argument.
    if (o.merge && args.positional().empty())
        return "--merge needs at least one PART.csv";
    return {};
}

} // namespace

const CliTool& mailscanTool() {
    // Built once, on the first call, from the synopsis, the options and the epilogue.
    static const CliTool tool("mailscan-cli", "Kelvane", kSynopsis, options(), kEpilogue);
    return tool;
}

// Checks run in a fixed order and the first failure is the only error reported. The values it
// reads are copied as they are; unset options stay empty.
std::optional<MailscanOptions> readMailscanOptions(const CliArgs& args, std::string& error) {
    MailscanOptions o;
    if (const auto threads = args.value("threads")) {
        const auto n = threadCount(*threads);
        if (!n) {
            error = "--threads takes a number from 1 to 256";
            return std::nullopt;
        }
        o.threads = *n;
    }
    // Without --format the output is text; anything other than text or csv is refused.
    const std::string format = args.value("format").value_or("text");
    if (format != "text" && format != "csv") {
        error = "--format takes text or csv";
        return std::nullopt;
    }
    o.csv = format == "csv";
    if (const auto ending = args.value("line-ending")) {
        if (*ending != "lf" && *ending != "crlf") {
            error = "--line-ending takes lf or crlf";
            return std::nullopt;
        }
        // When --line-ending is absent, lineEnd stays empty, leaving the choice of line end to the
        // output.
        o.lineEnd = *ending == "lf" ? "\n" : "\r\n";
    }
    o.domains = args.has("domains");

    o.routes = args.positional();
    o.filesFrom = args.value("files-from");
    o.nullSeparated = args.has("null");
    // Standard input can serve only one of these: --files-from - or the route "-".
    if (o.filesFrom && *o.filesFrom == "-" &&
        std::find(o.routes.begin(), o.routes.end(), "-") != o.routes.end()) {
        error = "standard input given twice (--files-from - and the route -)";
        return std::nullopt;
    }
    o.listFiles = args.has("files");
    o.merge = args.has("merge");
    // -0 only changes how names are separated, so it needs --files-from or --files to apply to.
    if (o.nullSeparated && !o.filesFrom && !o.listFiles) {
        error = "-0 belongs to --files-from or --files";
        return std::nullopt;
    }
    // Runs after listFiles and merge are set, because the foreign options it looks for depend on
    // which mode was chosen.
    error = modeMisuse(args, o);
    if (!error.empty())
        return std::nullopt;

    o.extensions = args.value("ext");
    o.excluded = args.values("exclude");
    for (const std::string& glob : o.excluded) {
        // A glob is matched against a single name, so it must be non-empty and contain no "/".
        if (glob.empty() || glob.find('/') != std::string::npos) {
            error = "--exclude takes a GLOB for a name, without \"/\": \"" + glob + "\"";
            return std::nullopt;
        }
    }
    // Each slot of filters takes the option at the same index of kFilterOptions.
    for (std::size_t i = 0; i < kFilterOptions.size(); ++i)
        o.filters[i] = args.value(kFilterOptions[i]);
    o.statePath = args.value("state");
    // The number is checked before --state is required, so a bad value is reported even when
    // --state is missing.
    if (const auto every = args.value("checkpoint")) {
        const auto ms = secondsValue(*every);
        if (!ms) {
            error = "--checkpoint takes a number of seconds from 0 to 86400";
            return std::nullopt;
        }
        if (!o.statePath) {
            error = "--checkpoint belongs to --state";
            return std::nullopt;
        }
        o.checkpointEvery = *ms;
    }
    o.progress = args.has("progress");
    o.sort = args.has("sort");
    o.knownTopLevelDomains = args.has("known-tlds");
    o.output = args.value("output");
    o.quiet = args.has("quiet");
    return o;
}
