#pragma once

#include <string>
#include <string_view>

#include "text/IoStatus.h"

namespace kel {

// Writes a text file line by line, each line followed by CR LF, the last
// one included. An atomic writer fills a temporary file beside the target
// and renames it over the target only in commit(): a crash or a full disk
// leaves the old file whole.
class LineWriter {
public:
    enum class Mode { Replace, Atomic };

    LineWriter() = default;
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    IoStatus open(const std::string& path, Mode mode);
    void writeLine(std::string_view line);
    // Flushes, closes and (atomic mode) puts the file in place. The first
    // error of the whole write is reported here.
    IoStatus commit();

private:
    void flush();
    void fail(const char* what, int errnum);
    void abandon();

    int m_fd = -1;
    Mode m_mode = Mode::Replace;
    std::string m_path;
    std::string m_tempPath;
    std::string m_buf;
    IoStatus m_status;
};

} // namespace kel
