// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailscanCli.h"

#include "CliArgs.h"
#include "FdStreambuf.h"
#include "KelVersion.h"
#include "StreamInput.h"
#include "search/AddressChars.h"
#include "search/AddressFile.h"
#include "search/ResultCsv.h"
#include "search/SearchRun.h"
#include "search/SettingsFile.h"
#include "text/LineWriter.h"
#include "text/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

using namespace kel;

const char* const kUsage =
    "Usage: mailscan-cli [options] ROUTE...\n"
    "Finds every email address in the files under each ROUTE: a folder, a file,\n"
    "\"-\" or a FIFO (read as a stream, before the rest; not kept in --state),\n"
    "or \"<< INTERNET TEMP FILES >>\" for the browsers' cached files.\n"
    "\n"
    "  --ext LIST             extensions to search (default: "
    "asp,csv,eml,htm,html,htt,jsp,mht,php,shtml,txt,text,xml)\n"
    "  --keep-domains LIST    keep only addresses ending with one of these\n"
    "  --remove-domains LIST  drop addresses ending with one of these\n"
    "  --keep-names LIST      keep only addresses containing one of these\n"
    "  --remove-names LIST    drop addresses containing one of these\n"
    "  --sort                 sort the addresses, ignoring case\n"
    "  --format text|csv      text: one address per line (the default); csv:\n"
    "                         address,count,first_file (RFC 4180, CR LF)\n"
    "  --domains              instead of the addresses, how many each domain\n"
    "                         holds, largest first\n"
    "  -o, --output FILE      write the addresses to FILE (CR LF) instead of standard\n"
    "                         output; \"-\" is standard output\n"
    "  --files-from FILE      add the routes named in FILE, one per line (\"-\": standard input)\n"
    "  -0, --null             --files-from names are separated by NUL bytes\n"
    "  --state FILE           load the working state from FILE, save it back at the end;\n"
    "                         an interrupted run resumes where it stopped\n"
    "  --threads N            worker threads (default: one per core)\n"
    "  --progress             show a live progress line on standard error\n"
    "  -q, --quiet            no summary\n"
    "  -h, --help             this text\n"
    "      --version          the program's name and version\n"
    "\n"
    "Exit status: 0 done, 1 an output could not be written, 2 a usage error or a\n"
    "route or state that could not be read, 130 interrupted.\n";

const std::vector<CliOption> kOptions = {
    {"ext", 0, true},        {"keep-domains", 0, true}, {"remove-domains", 0, true},
    {"keep-names", 0, true}, {"remove-names", 0, true}, {"sort", 0, false},
    {"output", 'o', true},   {"files-from", 0, true},   {"null", '0', false},
    {"state", 0, true},      {"threads", 0, true},      {"progress", 0, false},
    {"quiet", 'q', false},   {"help", 'h', false},      {"version", 0, false},
    {"format", 0, true},     {"domains", 0, false},
};
const std::vector<std::string> kFilterOptions = {"keep-domains", "remove-domains", "keep-names",
                                                 "remove-names"};

int usageError(std::ostream& err, const std::string& message) {
    err << "mailscan-cli: " << message << "\n\n" << kUsage;
    return 2;
}

// A route as the window queues it: an absolute folder path ending in "/",
// a file path, or the Internet cache entry. Empty, with the reason in
// why, when it cannot be opened.
std::string queueEntryFor(const std::string& route, std::string& why) {
    if (route == kInternetCacheEntry)
        return route;
    const std::string path = normalizedRoute(route);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return {};
    }
    if (S_ISDIR(st.st_mode)) {
        DIR* dir = ::opendir(path.c_str());
        if (dir == nullptr) {
            why = std::strerror(errno);
            return {};
        }
        ::closedir(dir);
        return path == "/" ? path : path + '/';
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file or folder";
        return {};
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return {};
    }
    ::close(fd);
    return path;
}

std::string programFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string() + '/';
}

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

void printSummary(std::ostream& err, const SearchCounters& c) {
    err << "Total files: " << c.total << "\n"
        << "Processed files: " << c.processed << "\n"
        << "Files in queue: " << c.queued << "\n"
        << "Emails found: " << c.found << "\n"
        << "Duplicates: " << c.duplicates << "\n"
        << "Filtered: " << c.filtered << "\n"
        << "Unreadable files: " << c.unreadable << "\n"
        << "Elapsed: " << c.elapsed << "\n";
}

using LineSink = std::function<void(std::string_view)>;

// What the run reports: the addresses, their CSV rows, or the domains.
void writeReport(const SearchState& state, bool csv, bool domains, const LineSink& line) {
    if (domains) {
        if (csv)
            line("domain,addresses");
        for (const DomainCount& d : countDomains(state.results))
            line(csv ? ResultCsv::field(d.domain) + ',' + std::to_string(d.addresses)
                     : std::to_string(d.addresses) + ' ' + d.domain);
        return;
    }
    if (!csv) {
        for (const std::string& address : state.results.items())
            line(address);
        return;
    }
    line(ResultCsv::header());
    for (std::size_t i = 0; i < state.results.size(); ++i)
        line(ResultCsv::row(state.results[i], state.sources.at(i)));
}

IoStatus writeReportFile(const std::string& path, const SearchState& state, bool csv,
                         bool domains) {
    LineWriter writer;
    if (IoStatus opened = writer.open(path); !opened)
        return opened;
    writeReport(state, csv, domains, [&](std::string_view line) { writer.writeLine(line); });
    return writer.commit();
}

} // namespace

int runMailscanCli(int argc, char** argv, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>& stop, SearchSession::CacheLister cacheLister) {
    const CliArgs args(argc, argv, kOptions);
    if (!args.ok())
        return usageError(err, args.error());
    if (args.has("help")) {
        out << kUsage;
        return 0;
    }
    if (args.has("version")) {
        out << "Kelvane " << kVersion << "\n";
        return 0;
    }

    unsigned threads = 0;
    if (const auto t = args.value("threads")) {
        try {
            const int n = std::stoi(*t);
            if (n < 1 || n > 256)
                throw std::out_of_range(*t);
            threads = static_cast<unsigned>(n);
        } catch (const std::exception&) {
            return usageError(err, "--threads takes a number from 1 to 256");
        }
    }

    const std::string format = args.value("format").value_or("text");
    if (format != "text" && format != "csv")
        return usageError(err, "--format takes text or csv");
    const bool csv = format == "csv";
    const bool domains = args.has("domains");

    std::vector<std::string> routes = args.positional();
    const auto filesFrom = args.value("files-from");
    if (filesFrom && *filesFrom == "-" &&
        std::find(routes.begin(), routes.end(), "-") != routes.end())
        return usageError(err, "standard input given twice (--files-from - and the route -)");
    if (args.has("null") && !filesFrom)
        return usageError(err, "-0 belongs to --files-from");

    const auto statePath = args.value("state");
    SearchState state;
    if (statePath) {
        SettingsLoad loaded = SettingsFile::read(*statePath, programFolder());
        if (loaded.failed()) {
            err << "mailscan-cli: " << loaded.message << "\n";
            return 2;
        }
        // Without a file the run starts from the routes given, not from
        // the window's first-start queue.
        if (loaded.outcome == SettingsLoad::Outcome::Loaded)
            state = std::move(loaded.state);
    }
    if (const auto ext = args.value("ext"))
        state.options.extensions = *ext;
    for (std::size_t i = 0; i < kFilterOptions.size(); ++i)
        if (const auto filter = args.value(kFilterOptions[i]))
            state.options.filters[i] = *filter;

    bool failedRoute = false;
    // Named on the command line only: a listed FIFO is never waited for.
    std::vector<std::string> streams;
    std::vector<std::string> named;
    for (const std::string& route : routes) {
        if (route != kInternetCacheEntry && StreamInput::isStream(route))
            streams.push_back(route);
        else
            named.push_back(route);
    }
    if (filesFrom) {
        std::vector<std::string> listed;
        if (IoStatus read = StreamInput::readNames(*filesFrom, args.has("null"), listed); !read) {
            err << "mailscan-cli: " << read.message << "\n";
            failedRoute = true;
        }
        named.insert(named.end(), listed.begin(), listed.end());
    }
    std::unordered_set<std::string> queued(state.queue.begin(), state.queue.end());
    for (const std::string& route : named) {
        std::string why;
        std::string entry = queueEntryFor(route, why);
        if (entry.empty()) {
            err << "mailscan-cli: cannot open " << route << ": " << why << "\n";
            failedRoute = true;
        } else if (queued.insert(entry).second) {
            state.queue.push_back(std::move(entry));
        }
    }

    SearchSession session(std::move(state), {}, std::move(cacheLister));
    switch (session.start(!streams.empty())) {
    case SearchSession::StartResult::NoExtensions:
        err << "Specify at least one file extension type to start searching.\n";
        return 2;
    case SearchSession::StartResult::EmptyQueue:
        err << "Specify the directory to start with.\n";
        return 2;
    case SearchSession::StartResult::Started:
        break;
    }

    for (const std::string& route : streams) {
        IoStatus status;
        const int fd = StreamInput::open(route, status);
        if (fd >= 0) {
            // Pieces end at a byte that no address holds: none is cut.
            status = StreamInput::readPieces(
                fd, route,
                [](char c) {
                    return c != '@' && !AddressChars::isAddressChar(static_cast<unsigned char>(c));
                },
                [&](std::string_view piece) { session.scanLine(piece, route); }, stop);
        }
        if (!status) {
            err << "mailscan-cli: " << status.message << "\n";
            failedRoute = true;
        }
    }

    const auto started = std::chrono::steady_clock::now();
    SearchRun::Progress progress;
    if (args.has("progress"))
        progress = [&](const SearchSession& s) {
            printProgress(err, s, started);
        };
    SearchRun(session, RunParams{threads, std::chrono::milliseconds(200)}).run(stop, progress);
    if (progress)
        err << "\r\033[K" << std::flush;
    for (const std::string& note : session.notes())
        err << "mailscan-cli: " << note << "\n";
    const bool interrupted = stop.load();
    if (interrupted)
        err << "mailscan-cli: interrupted\n";

    bool writeFailed = false;
    if (args.has("sort"))
        session.state().sortResults();
    const auto output = args.value("output");
    if (output && *output != "-") {
        if (IoStatus written = writeReportFile(*output, session.state(), csv, domains); !written) {
            err << "mailscan-cli: " << written.message << "\n";
            writeFailed = true;
        }
    } else {
        const char* lineEnd = output || csv ? "\r\n" : "\n";
        writeReport(session.state(), csv, domains, [&](std::string_view line) {
            if (out)
                out << line << lineEnd;
        });
        out.flush();
        if (!out) {
            err << "mailscan-cli: cannot write standard output: " << streamFailure(out) << "\n";
            writeFailed = true;
        }
    }
    if (statePath) {
        if (IoStatus saved = SettingsFile::save(*statePath, session.state()); !saved) {
            err << "mailscan-cli: " << saved.message << "\n";
            writeFailed = true;
        }
    }
    if (!args.has("quiet"))
        printSummary(err, session.counters());
    if (interrupted)
        return 130;
    if (writeFailed)
        return 1;
    // As grep: a file that could not be read is an error at the end.
    return failedRoute || session.counters().unreadable > 0 ? 2 : 0;
}
