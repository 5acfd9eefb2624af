// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FdStreambuf.h"
#include "text/IoStatus.h"
#include "text/LineWriter.h"

#include <atomic>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Where a tool's lines go: the file -o names, replaced whole or not at all
// (see LineWriter), a FIFO or device -o names, written as it comes, or
// standard output when none or "-" is named. A stop ends the output at
// once, even in a write blocked on a reader that stopped reading.
class LineOutput {
public:
    LineOutput(const std::optional<std::string>& path, std::ostream& out, std::string lineEnd,
               const std::atomic<bool>* stop = nullptr);
    ~LineOutput();
    LineOutput(const LineOutput&) = delete;
    LineOutput& operator=(const LineOutput&) = delete;

    // The file is opened (created beside its target) here, not before; a
    // FIFO is waited for until its reader comes or the stop.
    kel::IoStatus open();
    void write(std::string_view line);
    // Hands the lines written so far to a stream's reader now; a file gets
    // them only in finish().
    void flush();
    // Whether the output has already failed, the file's faults aside,
    // which finish() tells.
    bool failed() const;
    // Puts the file in place, or flushes the stream; the first error of
    // the whole output is reported here. After the stop, the file is
    // dropped instead.
    kel::IoStatus finish();
    // Drops the file: the old one stays. A stream keeps what it was given.
    void abandon();

    // The output was ended by the stop.
    bool stopped() const;
    // The stream's reader went away (EPIPE).
    bool readerGone() const;

private:
    void writeOut(std::string_view bytes);
    int error() const;
    kel::IoStatus streamStatus() const;

    std::optional<std::string> m_path;
    std::ostream& m_out;
    std::string m_lineEnd;
    const std::atomic<bool>* m_stop;
    bool m_stopped = false;
    // A regular file (or one yet to be made).
    kel::LineWriter m_file;
    bool m_toFile = false;
    // A FIFO or a device named by -o.
    int m_streamFd = -1;
    std::unique_ptr<FdStreambuf> m_streamBuf;
    std::unique_ptr<std::ostream> m_stream;
    // Its error, once abandon() has closed it.
    int m_closedError = 0;
    std::ostream* m_target;
    std::string m_buf;
};
