#include "MailscanCli.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#include "CliArgs.h"
#include "search/AddressFile.h"
#include "search/SearchRun.h"
#include "search/SettingsFile.h"
#include "text/TextFile.h"

namespace {

using namespace kel;

const char* const kUsage =
    "Usage: mailscan-cli [options] ROUTE...\n"
    "Finds every email address in the files under each ROUTE: a folder, a file,\n"
    "or \"<< INTERNET TEMP FILES >>\" for the browsers' cached files.\n"
    "\n"
    "  --ext LIST             extensions to search (default: " "asp,csv,eml,htm,html,htt,jsp,mht,php,shtml,txt,text,xml)\n"
    "  --keep-domains LIST    keep only addresses ending with one of these\n"
    "  --remove-domains LIST  drop addresses ending with one of these\n"
    "  --keep-names LIST      keep only addresses containing one of these\n"
    "  --remove-names LIST    drop addresses containing one of these\n"
    "  --sort                 sort the addresses, ignoring case\n"
    "  -o FILE                write the addresses to FILE (CR LF) instead of standard output\n"
    "  --state FILE           load the working state from FILE, save it back at the end;\n"
    "                         an interrupted run resumes where it stopped\n"
    "  --threads N            worker threads (default: one per core)\n"
    "  --progress             show a live progress line on standard error\n"
    "  -q                     no summary\n"
    "  -h, --help             this text\n";

const std::vector<std::string> kValueOptions = {"--ext",        "--keep-domains", "--remove-domains",
                                                "--keep-names", "--remove-names", "-o",
                                                "--state",      "--threads"};
const std::vector<std::string> kFilterOptions = {"--keep-domains", "--remove-domains",
                                                 "--keep-names", "--remove-names"};

int usageError(std::ostream& err, const std::string& message) {
    err << "mailscan-cli: " << message << "\n\n" << kUsage;
    return 2;
}

// A route as the window queues it: an absolute folder path ending in "/",
// a file path, or the Internet cache entry. Empty when nothing is there.
std::string queueEntryFor(const std::string& route) {
    if (route == kInternetCacheEntry)
        return route;
    std::error_code ec;
    std::string path = std::filesystem::absolute(route, ec).string();
    if (ec)
        return {};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    if (!S_ISDIR(st.st_mode))
        return path;
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    return path == "/" ? path : path + '/';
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

} // namespace

int runMailscanCli(int argc, char** argv, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>& stop, SearchSession::CacheLister cacheLister) {
    const CliArgs args(argc, argv, kValueOptions);
    if (!args.ok())
        return usageError(err, args.error());
    if (args.has("-h") || args.has("--help")) {
        out << kUsage;
        return 0;
    }
    std::vector<std::string> known = kValueOptions;
    known.insert(known.end(), {"--sort", "--progress", "-q"});
    if (const auto unknown = args.unknown(known); !unknown.empty())
        return usageError(err, "unknown option " + unknown.front());

    unsigned threads = 0;
    if (const auto t = args.value("--threads")) {
        try {
            const int n = std::stoi(*t);
            if (n < 1 || n > 256)
                throw std::out_of_range(*t);
            threads = static_cast<unsigned>(n);
        } catch (const std::exception&) {
            return usageError(err, "--threads takes a number from 1 to 256");
        }
    }

    const auto statePath = args.value("--state");
    SearchState state;
    if (statePath && fileExists(*statePath)) {
        IoStatus status;
        state = SettingsFile::load(*statePath, programFolder(), &status);
        if (!status)
            err << "mailscan-cli: " << status.message << "\n";
    }
    if (const auto ext = args.value("--ext"))
        state.options.extensions = *ext;
    for (std::size_t i = 0; i < kFilterOptions.size(); ++i)
        if (const auto filter = args.value(kFilterOptions[i]))
            state.options.filters[i] = *filter;
    for (const std::string& route : args.positional()) {
        const std::string entry = queueEntryFor(route);
        if (entry.empty())
            err << "mailscan-cli: no such file or folder: " << route << "\n";
        else
            state.queue.push_back(entry);
    }

    SearchSession session(std::move(state), {}, std::move(cacheLister));
    switch (session.start()) {
    case SearchSession::StartResult::NoExtensions:
        err << "Specify at least one file extension type to start searching.\n";
        return 2;
    case SearchSession::StartResult::EmptyQueue:
        err << "Specify the directory to start with.\n";
        return 2;
    case SearchSession::StartResult::Started:
        break;
    }

    const auto started = std::chrono::steady_clock::now();
    SearchRun::Progress progress;
    if (args.has("--progress"))
        progress = [&](const SearchSession& s) { printProgress(err, s, started); };
    SearchRun(session, RunParams{threads, std::chrono::milliseconds(200)}).run(stop, progress);
    if (progress)
        err << "\r\033[K" << std::flush;
    const bool interrupted = stop.load();

    int code = interrupted ? 130 : 0;
    if (args.has("--sort"))
        session.state().results.sortIgnoringCase();
    if (const auto output = args.value("-o")) {
        if (IoStatus written = writeAddressFile(*output, session.state().results); !written) {
            err << "mailscan-cli: " << written.message << "\n";
            code = 1;
        }
    } else {
        for (const std::string& address : session.state().results.items())
            out << address << '\n';
        out.flush();
    }
    if (statePath) {
        if (IoStatus saved = SettingsFile::save(*statePath, session.state()); !saved) {
            err << "mailscan-cli: " << saved.message << "\n";
            code = 1;
        }
    }
    if (!args.has("-q"))
        printSummary(err, session.counters());
    return code;
}
