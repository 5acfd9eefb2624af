// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/IoStatus.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace kel {

struct FilePlace;
struct ReadProgress;

// A regular file opened for reading. Anything else (folder, FIFO, socket,
// device) is refused without ever blocking on it; a file that shrinks or
// grows while it is read just yields what read() returns.
class InputFile {
public:
    enum class Open { Ok, Missing, Unreadable };

    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    Open open(const std::string& path);
    // The same for a file a folder listing saw at place: opened in the
    // listed folder, by its name there, whatever its path leads to now. A
    // plain file is opened without a look first: the listing was the look.
    // Only what replaces it in the moment between the listing and the
    // reading is opened and then refused (without waiting, for a FIFO); a
    // link put in its place is looked at first, as by open().
    Open open(const std::string& path, const FilePlace& place);
    // Another descriptor for the file other has open, for reads at offsets
    // (the two share the position that read() moves).
    Open openSameAs(const InputFile& other);
    // Bytes read into buf (0 at the end); -1 on a read error, see status().
    std::ptrdiff_t read(char* buf, std::size_t size);
    // The same at an offset, leaving the file position alone.
    std::ptrdiff_t readAt(char* buf, std::size_t size, std::uint64_t offset);
    std::uint64_t sizeAtOpen() const { return m_size; }
    // Every byte read from now on is also added to progress; nullptr stops that.
    void countReadsIn(ReadProgress* progress) { m_progress = progress; }
    const IoStatus& status() const { return m_status; }
    void close();

private:
    template <typename Call> std::ptrdiff_t retrying(Call call);
    Open openLooking(int folder, const char* name);
    Open opened(int err);

    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::string m_path;
    IoStatus m_status;
    ReadProgress* m_progress = nullptr;
};

// open(2) for writing (flags as open's, O_WRONLY or O_RDWR among them) that
// never blocks for good: a FIFO without a reader is retried every few
// milliseconds until a reader comes or cancel is set, when it fails with
// EINTR. The descriptor returned is in blocking mode. For the tools' -o.
int openForWriting(const std::string& path, int flags, mode_t mode,
                   const std::atomic<bool>* cancel);

} // namespace kel
