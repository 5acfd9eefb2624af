// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/IoStatus.h"

#include <string>
#include <string_view>

namespace kel {

// Writes a text file line by line, each line followed by CR LF (or the
// line end set), the last one included. Every file a user keeps goes
// through here, atomically: the lines fill a temporary file in the target's
// folder, which replaces the target only in commit(), so a crash, a kill or
// a full disk leaves the old file whole. The temporary file has no name
// (O_TMPFILE) until it is whole, so a killed write leaves nothing behind;
// where the file system cannot do that, it is a hidden ".NAME.kel-XXXXXX",
// which the next write to the target removes. A symbolic link is written
// through (its target is replaced, the link stays); the file keeps the
// old one's permissions. A target that is no regular file (a FIFO, a
// terminal, /dev/full) is written directly, as it cannot be replaced.
class LineWriter {
public:
    LineWriter() = default;
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    IoStatus open(const std::string& path);
    // "\r\n" by default.
    void setLineEnd(std::string_view lineEnd) { m_lineEnd = lineEnd; }
    void writeLine(std::string_view line);
    // Flushes, closes and puts the file in place. The first error of the
    // whole write is reported here.
    IoStatus commit();
    // Drops the temporary file: the target stays as it was.
    void abandon();

    // The folder's temporaries of this target left by writers that were
    // killed (none of them still open) are removed; returns how many.
    static int removeStaleTemporaries(const std::string& path);

private:
    void flush();
    void writeAll(std::string_view bytes);
    void fail(const char* what, int errnum);
    void linkIntoPlace();

    int m_fd = -1;
    std::string m_path;     // as given, for messages
    std::string m_target;   // the file replaced: links followed
    std::string m_tempPath; // the named temporary file, if one
    bool m_unnamed = false; // writing an unnamed temporary file
    std::string m_lineEnd = "\r\n";
    std::string m_buf;
    IoStatus m_status;
};

} // namespace kel
