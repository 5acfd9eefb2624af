// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// 1 MiB: the amount of collected lines that makes write() hand them to the stream.
constexpr std::size_t kFlushAt = 1 << 20;

// stat follows links; a path that does not exist makes stat fail, so it counts as a regular file
// yet to be made, not a stream.
bool isStream(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}
} // namespace

LineOutput::LineOutput(const std::optional<std::string>& path, std::ostream& out,
                       std::string lineEnd, const std::atomic<bool>* stop)
    : m_out(out), m_lineEnd(std::move(lineEnd)), m_stop(stop), m_target(&out) {
    // "-" leaves m_path empty, so open() does nothing and the lines go to out.
    if (path && *path != "-")
        m_path = path;
}

LineOutput::~LineOutput() {
    abandon();
}

kel::IoStatus LineOutput::open() {
    if (!m_path)
        return {};
    // Anything stat does not call a FIFO, device or other stream goes through LineWriter, which
    // writes beside the target and puts it in place at commit().
    if (!isStream(*m_path)) {
        m_toFile = true;
        m_file.setLineEnd(m_lineEnd);
        return m_file.open(*m_path);
    }
    // An open() ended by a signal is retried unless that signal set the stop; the stop check comes
    // first so it also catches a stop that came before the wait.
    for (;;) {
        if (m_stop != nullptr && m_stop->load()) {
            m_stopped = true;
            return kel::IoStatus::failure("interrupted");
        }
        // Blocks until a FIFO has a reader; the stop signal ends the wait.
        m_streamFd = ::open(m_path->c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_streamFd >= 0)
            break;
        if (errno != EINTR)
            return kel::IoStatus::fromErrno("Cannot write", *m_path, errno);
    }
    // From here every write goes to the FIFO or device, and the FdStreambuf gets the stop flag so
    // a write blocked on a stalled reader can end.
    m_streamBuf = std::make_unique<FdStreambuf>(m_streamFd, m_stop);
    m_stream = std::make_unique<std::ostream>(m_streamBuf.get());
    m_target = m_stream.get();
    return {};
}

void LineOutput::write(std::string_view line) {
    if (m_toFile) {
        m_file.writeLine(line);
        return;
    }
    // A long line is written as it is, not copied into the buffer.
    if (line.size() >= kFlushAt) {
        flush();
        writeOut(line);
    } else {
        m_buf.append(line);
    }
    m_buf.append(m_lineEnd);
    // Short lines gather until the total reaches 1 MiB.
    if (m_buf.size() >= kFlushAt)
        flush();
}

void LineOutput::flush() {
    if (m_toFile)
        return;
    writeOut(m_buf);
    m_buf.clear();
    // Pushes the bytes out of the stream's own buffer too, so the reader gets them now.
    m_target->flush();
}

bool LineOutput::failed() const {
    // A file's faults show only in commit(); for a stream the ostream's failbit or badbit tells.
    return m_stopped || (!m_toFile && !*m_target);
}

kel::IoStatus LineOutput::finish() {
    // Checked before commit(), so an interrupted run never puts its file in place.
    if (m_stop != nullptr && m_stop->load()) {
        abandon();
        m_stopped = true;
        return kel::IoStatus::failure("interrupted");
    }
    if (m_toFile)
        return m_file.commit();
    flush();
    return streamStatus();
}

void LineOutput::abandon() {
    if (m_toFile)
        m_file.abandon();
    m_buf.clear();
    if (m_streamFd >= 0) {
        // The error is read before the stream is destroyed, since error() takes it from the
        // FdStreambuf, which goes next. The ostream is dropped before its buffer, and the buffer,
        // whose destructor still writes what it holds, before the descriptor is closed; m_target
        // then goes back to m_out.
        m_closedError = error();
        m_stream.reset();
        m_streamBuf.reset();
        ::close(m_streamFd);
        m_streamFd = -1;
        m_target = &m_out;
    }
}

bool LineOutput::stopped() const {
    // EINTR from the FdStreambuf means a write ended by the stop.
    return m_stopped || error() == EINTR;
}

bool LineOutput::readerGone() const {
    return error() == EPIPE;
}

int LineOutput::error() const {
    // A file's errors come back through LineWriter, not through errno here.
    if (m_toFile)
        return 0;
    return m_closedError != 0 ? m_closedError : streamError(*m_target);
}

kel::IoStatus LineOutput::streamStatus() const {
    if (*m_target)
        return {};
    if (m_path)
        return kel::IoStatus::fromErrno("Cannot write", *m_path, error() != 0 ? error() : EIO);
    return kel::IoStatus::failure("cannot write standard output: " + streamFailure(m_out));
}

void LineOutput::writeOut(std::string_view bytes) {
    // An empty view writes nothing.
    if (!bytes.empty())
        m_target->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
