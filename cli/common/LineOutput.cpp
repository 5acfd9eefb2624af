// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineOutput.h"

#include "FdStreambuf.h"

#include <ostream>

namespace {
constexpr std::size_t kFlushAt = 1 << 20;
}

LineOutput::LineOutput(const std::optional<std::string>& path, std::ostream& out,
                       std::string lineEnd)
    : m_out(out), m_lineEnd(std::move(lineEnd)) {
    if (path && *path != "-")
        m_path = path;
}

kel::IoStatus LineOutput::open() {
    if (!m_path)
        return {};
    m_file.setLineEnd(m_lineEnd);
    return m_file.open(*m_path);
}

void LineOutput::write(std::string_view line) {
    if (m_path) {
        m_file.writeLine(line);
        return;
    }
    // A long line is written as it is, not copied into the buffer.
    if (line.size() >= kFlushAt) {
        writeOut(m_buf);
        m_buf.clear();
        writeOut(line);
    } else {
        m_buf.append(line);
    }
    m_buf.append(m_lineEnd);
    if (m_buf.size() >= kFlushAt) {
        writeOut(m_buf);
        m_buf.clear();
    }
}

kel::IoStatus LineOutput::finish() {
    if (m_path)
        return m_file.commit();
    writeOut(m_buf);
    m_buf.clear();
    m_out.flush();
    if (!m_out)
        return kel::IoStatus::failure("cannot write standard output: " + streamFailure(m_out));
    return {};
}

void LineOutput::writeOut(std::string_view bytes) {
    m_out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
