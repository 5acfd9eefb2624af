// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/LocalCopies.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kel {

namespace {

// The base is cut so that base and extension stay within kMaxNameBytes; the bracketed tag comes on
// top.
constexpr std::size_t kMaxNameBytes = 200;
constexpr std::size_t kMaxExtensionBytes = 32;

// FNV-1a, 64 bits: stable across runs and machines, which a name must be.
class NameHash {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            // Each byte is XORed in, then multiplied, in that order, so the value is the same on
            // every host.
            m_value ^= static_cast<unsigned char>(c);
            m_value *= 0x100000001b3ULL;
        }
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ULL;
};

// Cuts s to at most n bytes without splitting a UTF-8 sequence.
std::string_view cutUtf8(std::string_view s, std::size_t n) {
    if (s.size() <= n)
        return s;
    // Backs up while s[n] is a continuation byte (10xxxxxx). For "aé", where é is C3 A9, n = 2
    // points at A9 and falls to 1, giving "a".
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

IoStatus makeFolders(const std::string& path) {
    // Each prefix of the path is made in turn, "/a" then "/a/b". Starting at 1 skips the root;
    // folders that already exist are fine.
    std::size_t pos = 1;
    for (;;) {
        pos = path.find('/', pos);
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return IoStatus::fromErrno("Cannot create", part, errno);
        if (pos == std::string::npos)
            return IoStatus::success();
        ++pos;
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A partial write resumes from where it stopped, and an interrupted call is retried.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

LocalCopies::~LocalCopies() {
    // Closing the descriptor also drops the lock taken in open.
    if (m_dirFd >= 0)
        ::close(m_dirFd);
}

IoStatus LocalCopies::open(const std::string& folder) {
    if (folder.empty() || folder.front() != '/')
        return IoStatus::failure("Not an absolute path: " + folder);
    const std::size_t slash = folder.rfind('/');
    if (slash > 0) {
        if (IoStatus made = makeFolders(folder.substr(0, slash)); !made)
            return made;
    }
    struct stat st {};
    // A symlink in the folder's place is removed, and the descriptor is then opened with
    // O_NOFOLLOW, so the copies go into a real folder.
    if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(folder.c_str());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return IoStatus::fromErrno("Cannot create", folder, errno);
    m_dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_dirFd < 0)
        return IoStatus::fromErrno("Cannot open", folder, errno);
    m_folder = folder;
    // Blocks until any other holder of the lock on this folder releases it; interrupted waits are
    // retried.
    while (::flock(m_dirFd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return IoStatus::success();
}

void LocalCopies::removeOthers(const std::vector<std::string>& keep) {
    if (m_dirFd < 0)
        return;
    // Kept are the copies given by this object plus the keep paths that lie directly in the
    // folder; the slash test skips deeper paths.
    std::unordered_set<std::string> kept = m_given;
    const std::string prefix = m_folder + "/";
    for (const std::string& path : keep) {
        if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos)
            kept.insert(path.substr(prefix.size()));
    }
    // fdopendir takes over the descriptor it gets, and closedir would close it, so it is given a
    // duplicate and m_dirFd stays open.
    const int listFd = ::dup(m_dirFd);
    if (listFd < 0)
        return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listFd), ::closedir);
    if (!dir) {
        ::close(listFd);
        return;
    }
    // Names are gathered first and removed after the listing ends, so the folder is not changed
    // while it is being read.
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string name(e->d_name);
        struct stat entry {};
        // Anything but a directory is stale, including symlinks and leftover ".part-" files.
        if (name != "." && name != ".." && !kept.contains(name) &&
            ::fstatat(m_dirFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(entry.st_mode))
            stale.push_back(name);
    }
    for (const std::string& name : stale)
        ::unlinkat(m_dirFd, name.c_str(), 0);
}

std::string LocalCopies::copyName(std::string_view name, std::string_view tag) {
    const std::size_t dot = name.rfind('.');
    std::string_view base = name;
    std::string_view extension;
    // "app.min.js" with tag t gives "app.min[t].js". A name with no dot, or with a final part over
    // 32 bytes, keeps it all in the base: "index" gives "index[t]".
    if (dot != std::string_view::npos && name.size() - dot <= kMaxExtensionBytes) {
        base = name.substr(0, dot);
        extension = name.substr(dot);
    }
    base = cutUtf8(base, kMaxNameBytes - extension.size());
    std::string copy(base);
    copy += '[';
    copy += tag;
    copy += ']';
    copy += extension;
    // A leading dot would hide the copy from the search.
    if (copy.front() == '.')
        copy.insert(copy.begin(), '_');
    return copy;
}

std::string LocalCopies::copyTag(std::string_view entryId, std::string_view bytes) {
    NameHash hash;
    // The id's length first, so no id and body can pass for another pair.
    hash.add(std::to_string(entryId.size()));
    hash.add(":");
    hash.add(entryId);
    hash.add(bytes);
    char hex[17];
    // The tag is always 16 lower-case hex digits.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash.value()));
    return hex;
}

bool LocalCopies::holdsCopy(const std::string& name, std::size_t size) const {
    struct stat st {};
    // Only the type and size are checked, not the contents; the tag in the name stands for the
    // bytes.
    return ::fstatat(m_dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::uint64_t>(st.st_size) == size;
}

std::optional<std::string> LocalCopies::add(std::string_view name, std::string_view entryId,
                                            std::string_view bytes) {
    if (m_dirFd < 0)
        return std::nullopt;
    std::string copy = copyName(name, copyTag(entryId, bytes));
    // A second request for the same name in one listing gives nothing, so each path is listed
    // once.
    if (m_given.contains(copy))
        return std::nullopt;
    // The name stands for these very bytes: an earlier listing's copy is kept.
    if (!holdsCopy(copy, bytes.size()) && !write(copy, bytes))
        return std::nullopt;
    m_given.insert(copy);
    return m_folder + "/" + copy;
}

bool LocalCopies::write(const std::string& name, std::string_view bytes) {
    std::string temp;
    int fd = -1;
    do {
        // The process id and a counter make the name unique; a clash just tries the next number.
        // The leading dot keeps the unfinished file out of the search.
        temp = ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++m_tempCounter);
        fd = ::openat(m_dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes);
    const bool closed = ::close(fd) == 0;
    // renameat replaces the name in one step, so no reader sees a half-written copy; on any
    // failure the temporary file is removed.
    if (!written || !closed || ::renameat(m_dirFd, temp.c_str(), m_dirFd, name.c_str()) != 0) {
        ::unlinkat(m_dirFd, temp.c_str(), 0);
        return false;
    }
    return true;
}

} // namespace kel
