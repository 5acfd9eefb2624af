// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamInput.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StreamInput {

using kel::IoStatus;

namespace {
// 1 MiB: the most read() is asked for at a time.
constexpr std::size_t kPiece = 1 << 20;

std::string nameOf(const std::string& route) {
    return route == "-" ? "standard input" : route;
}
} // namespace

// stat follows links, so a link to a FIFO is a stream; a route that does not exist counts as not a
// stream.
bool isStream(const std::string& route) {
    if (route == "-")
        return true;
    struct stat st {};
    return ::stat(route.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

int open(const std::string& route, IoStatus& status) {
    // Standard input is handed back without opening anything, and status is left untouched.
    if (route == "-")
        return STDIN_FILENO;
    // Blocks until a FIFO has a writer; a signal ends the wait.
    const int fd = ::open(route.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        status = IoStatus::fromErrno("cannot open", route, errno);
    return fd;
}

IoStatus readPieces(int fd, const std::string& route, const std::function<bool(char)>& cut,
                    const std::function<bool(std::string_view)>& piece,
                    const std::atomic<bool>& stop) {
    std::string buf;
    IoStatus status;
    bool more = true;
    while (more) {
        if (stop.load())
            break;
        // buf holds the carry (bytes after the last cut byte so far) followed by the bytes just
        // read.
        const std::size_t have = buf.size();
        buf.resize(have + kPiece);
        const ssize_t n = ::read(fd, buf.data() + have, kPiece);
        if (n < 0) {
            // The unused space is dropped before retrying, so no stale bytes join the carry; a
            // signal that set the stop ends the loop at its next check.
            buf.resize(have);
            if (errno == EINTR)
                continue;
            status = IoStatus::fromErrno("cannot read", nameOf(route), errno);
            break;
        }
        buf.resize(have + static_cast<std::size_t>(n));
        if (n == 0)
            break;
        std::size_t end = buf.size();
        // Scans back from the end for the last cut byte. Example with a newline cut: carry "ab",
        // read "c\nde": end stops after "\n", the piece is "abc\n" and "de" stays as the carry.
        while (end > have && !cut(buf[end - 1]))
            --end;
        // The carry before `have` holds no cut byte: look at the new bytes only.
        if (end > have) {
            // A false return ends the loop, and the carry is then not handed over.
            more = piece(std::string_view(buf).substr(0, end));
            buf.erase(0, end);
        }
    }
    // After end of file the carry is the last piece, unless a read failed, piece refused or the
    // stop came.
    if (more && !buf.empty() && status.ok && !stop.load())
        piece(buf);
    if (fd != STDIN_FILENO)
        ::close(fd);
    return status;
}

IoStatus readNames(const std::string& route, bool nulSeparated, std::vector<std::string>& names) {
    IoStatus status;
    const int fd = open(route, status);
    if (fd < 0)
        return status;
    const char separator = nulSeparated ? '\0' : '\n';
    std::string pending;
    // The list is read to its end whatever stop signals come, since this flag is never set.
    const std::atomic<bool> never{false};
    status = readPieces(
        fd, route, [&](char c) { return c == separator; },
        [&](std::string_view bytes) {
            // pending joins a name split across pieces; empty names are skipped, so "a\n\nb" gives
            // "a" and "b".
            for (;;) {
                const auto at = bytes.find(separator);
                pending.append(bytes.substr(0, at));
                if (at == std::string_view::npos)
                    return true;
                if (!pending.empty())
                    names.push_back(std::move(pending));
                pending.clear();
                bytes.remove_prefix(at + 1);
            }
        },
        never);
    // A last name with no separator after it.
    if (!pending.empty())
        names.push_back(std::move(pending));
    return status;
}

std::string spool(const std::string& route, IoStatus& status, const std::atomic<bool>& stop) {
    const int in = open(route, status);
    if (in < 0)
        return {};
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when it is absolute; otherwise /tmp.
    std::string folder = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
    // O_TMPFILE makes a file with no name; where it fails, mkostemp makes a named one and unlink
    // removes the name at once, leaving only the descriptor.
    int out = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (out < 0) {
        std::string name = folder + "/kel-spool-XXXXXX";
        out = ::mkostemp(name.data(), O_CLOEXEC);
        if (out >= 0)
            ::unlink(name.c_str());
    }
    if (out < 0) {
        status = IoStatus::fromErrno("cannot make a temporary file in", folder, errno);
        if (in != STDIN_FILENO)
            ::close(in);
        return {};
    }
    IoStatus written;
    status = readPieces(
        in, route, [](char) { return true; },
        [&](std::string_view bytes) {
            // Retries partial writes; a write that moves no bytes is recorded as ENOSPC.
            while (!bytes.empty() && written.ok) {
                const ssize_t n = ::write(out, bytes.data(), bytes.size());
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    written =
                        IoStatus::fromErrno("cannot copy", nameOf(route), n < 0 ? errno : ENOSPC);
                else
                    bytes.remove_prefix(static_cast<std::size_t>(n));
            }
            // False ends readPieces, so nothing more is read after a failed copy.
            return written.ok;
        },
        stop);
    // A read error is reported before a copy error.
    if (status.ok)
        status = written;
    if (!status.ok) {
        ::close(out);
        // An empty route tells the caller to look at status.
        return {};
    }
    // The descriptor stays open for the rest of the run: it is the file.
    return "/proc/self/fd/" + std::to_string(out);
}

} // namespace StreamInput
