// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the engines are measured against: the least any program must do
// to see every byte. Counts the "@" bytes, two threads by default.
//
//   read_floor file PATH [THREADS]   pread() + memchr over halves of one file
//   read_floor tree DIR [THREADS]    walk + open + read + memchr over a tree,
//                                    the same files mailscan-cli searches
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Buffer size for every pread and read call: 1 << 20 is 1 MiB. Each thread allocates one buffer
// and reuses it for every chunk.
constexpr std::size_t kChunk = 1 << 20;

// Lets memchr jump from one '@' to the next, stepping one byte past each hit so the next search
// starts after it. Example: "a@b@" with n = 4 finds offsets 1 and 3 and returns 2. With n = 0,
// memchr gets length 0, finds nothing and the result is 0.
std::uint64_t countAt(const char* p, std::size_t n) {
    std::uint64_t count = 0;
    const char* const end = p + n;
    while ((p = static_cast<const char*>(std::memchr(p, '@', static_cast<std::size_t>(end - p))))) {
        ++count;
        ++p;
    }
    return count;
}

// Gives each thread its own contiguous byte range. Reads use pread at explicit offsets, so all
// threads can share one descriptor without sharing a file position.
int floorFile(const char* path, unsigned threads) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // If either the open or the fstat fails, the error is printed against the path and the tool
    // exits with 1.
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::perror(path), 1;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::atomic<std::uint64_t> total{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            const auto buf = std::make_unique<char[]>(kChunk);
            std::uint64_t count = 0;
            // Thread t covers [size / threads * t, end), and the last thread also takes the
            // remainder. Example: size 10 with 3 threads gives [0,3), [3,6) and [6,10).
            const std::uint64_t end =
                size / threads * (t + 1) + (t + 1 == threads ? size % threads : 0);
            for (std::uint64_t off = size / threads * t; off < end;) {
                const ssize_t n = ::pread(fd, buf.get(), std::min<std::uint64_t>(kChunk, end - off),
                                          static_cast<off_t>(off));
                // Zero means the file ended before the size fstat gave, and a negative value is a
                // read error. Either case ends this thread's range with what it has counted so
                // far.
                if (n <= 0)
                    break;
                count += countAt(buf.get(), static_cast<std::size_t>(n));
                off += static_cast<std::uint64_t>(n);
            }
            // Each thread adds its tally once, so the atomic sees one addition per thread rather
            // than one per chunk.
            total += count;
        });
    for (std::thread& t : pool)
        t.join();
    std::printf("%llu\n", static_cast<unsigned long long>(total.load()));
    return 0;
}

// Judges a name only by its last extension, compared without case. So "A.HTML" passes, and
// "x.tar.txt" passes on "txt". Dot-files and names without a dot are refused.
bool wanted(const char* name) {
    static const char* const kExts[] = {"asp", "csv", "eml",   "htm", "html", "htt", "jsp",
                                        "mht", "php", "shtml", "txt", "text", "xml"};
    const char* dot = std::strrchr(name, '.');
    if (name[0] == '.' || dot == nullptr)
        return false;
    for (const char* ext : kExts)
        if (::strcasecmp(dot + 1, ext) == 0)
            return true;
    return false;
}

// Folders to list, shared by the threads; a thread that finds none waits
// until the others have finished the folders they hold.
struct Walk {
    std::mutex mutex;
    std::vector<std::string> folders;
    // Counts the threads now listing a folder they took. An empty queue with busy at zero means no
    // folder can appear any more, and that is the only way work() returns.
    unsigned busy = 0;
    std::atomic<std::uint64_t> total{0};

    // Pops the most recently queued folder and lists it. It queues its subfolders and counts '@'
    // in each wanted regular file, adding its own tally to total once, when it leaves.
    void work() {
        const auto buf = std::make_unique<char[]>(kChunk);
        std::uint64_t count = 0;
        for (;;) {
            std::string folder;
            {
                std::unique_lock lock(mutex);
                // With nothing queued but folders still being listed, the thread drops the lock
                // and yields, so a busy thread can push its subfolders.
                while (folders.empty()) {
                    if (busy == 0) {
                        total += count;
                        return;
                    }
                    lock.unlock();
                    std::this_thread::yield();
                    lock.lock();
                }
                folder = std::move(folders.back());
                folders.pop_back();
                // Busy rises under the same lock that popped the folder. Otherwise another thread
                // could see an empty queue with busy at zero and quit before this folder's
                // subfolders are queued.
                ++busy;
            }
            std::vector<std::string> found;
            if (DIR* dir = ::opendir(folder.c_str())) {
                while (const dirent* e = ::readdir(dir)) {
                    // Only entries reported as DT_DIR or DT_REG are handled. Any other d_type,
                    // links included, is skipped.
                    if (e->d_type == DT_DIR) {
                        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                            found.push_back(folder + '/' + e->d_name);
                    } else if (e->d_type == DT_REG && wanted(e->d_name)) {
                        // Opening relative to the listed directory's descriptor avoids building a
                        // full path for each file.
                        const int fd = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_CLOEXEC);
                        if (fd < 0)
                            continue;
                        ssize_t n = 0;
                        while ((n = ::read(fd, buf.get(), kChunk)) > 0)
                            count += countAt(buf.get(), static_cast<std::size_t>(n));
                        ::close(fd);
                    }
                }
                ::closedir(dir);
            }
            // Subfolders are queued and busy lowered in one locked step, so a waiting thread never
            // sees busy at zero while this folder's finds are still unqueued.
            const std::lock_guard lock(mutex);
            for (std::string& f : found)
                folders.push_back(std::move(f));
            --busy;
        }
    }
};

int floorTree(const char* root, unsigned threads) {
    Walk walk;
    walk.folders.emplace_back(root);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] { walk.work(); });
    for (std::thread& t : pool)
        t.join();
    std::printf("%llu\n", static_cast<unsigned long long>(walk.total.load()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: read_floor file PATH [THREADS] | tree DIR [THREADS]\n", stderr);
        return 2;
    }
    // A third argument that atoi reads as 0 or less becomes 1 thread. Without a third argument, 2
    // threads are used.
    const unsigned threads = argc > 3 ? static_cast<unsigned>(std::max(1, std::atoi(argv[3]))) : 2U;
    // Any mode word other than "tree" runs the single-file count.
    return std::strcmp(argv[1], "tree") == 0 ? floorTree(argv[2], threads)
                                             : floorFile(argv[2], threads);
}
