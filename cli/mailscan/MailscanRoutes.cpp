// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailscanRoutes.h"

#include "NormalizedRoute.h"
#include "StreamInput.h"
#include "walk/ExcludedNames.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

using namespace kel;

namespace {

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

} // namespace

MailscanRoutes gatherRoutes(const MailscanOptions& options, SearchState& state, std::ostream& err) {
    MailscanRoutes routes;
    // Named on the command line only: a listed FIFO is never waited for.
    std::vector<std::string> named;
    const ExcludedNames excluded(options.excluded);
    std::erase_if(state.queue, [&](const std::string& entry) {
        return entry != kInternetCacheEntry && !isCacheCopy(entry) &&
               excluded.matchesLastName(entry);
    });
    std::vector<std::string> given = options.routes;
    // As grep reads a pipe when it is given no file; on a terminal, the
    // window's message tells what is missing.
    if (given.empty() && !options.filesFrom && ::isatty(STDIN_FILENO) == 0)
        given.emplace_back("-");
    for (const std::string& route : given) {
        if (route != kInternetCacheEntry && StreamInput::isStream(route))
            routes.streams.push_back(route);
        else
            named.push_back(route);
    }
    if (options.filesFrom) {
        std::vector<std::string> listed;
        if (IoStatus read =
                StreamInput::readNames(*options.filesFrom, options.nullSeparated, listed);
            !read) {
            mailscanTool().complain(err, read.message);
            routes.failed = true;
        }
        for (std::string& name : listed)
            if (!excluded.matchesLastName(name))
                named.push_back(std::move(name));
    }
    std::unordered_set<std::string> queued(state.queue.begin(), state.queue.end());
    for (const std::string& route : named) {
        std::string why;
        std::string entry = queueEntryFor(route, why);
        if (entry.empty()) {
            mailscanTool().complain(err, "cannot open " + route + ": " + why);
            routes.failed = true;
        } else if (queued.insert(entry).second) {
            state.queue.push_back(std::move(entry));
        }
    }
    return routes;
}
