// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextFile.h"

#include "text/InputFile.h"
#include "text/LineReader.h"

#include <sys/stat.h>

namespace kel {

bool fileExists(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    // An empty name (a path ending in "/") or a hidden one counts as missing without any stat.
    if (name.empty() || name.front() == '.')
        return false;
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<std::string>> readLines(const std::string& path, IoStatus* status) {
    LineReader reader;
    std::vector<std::string> lines;
    const InputFile::Open opened = reader.open(path);
    // The status is copied before any return, so an unreadable file's message reaches the caller.
    if (status != nullptr)
        *status = reader.status();
    if (opened == InputFile::Open::Unreadable)
        return std::nullopt;
    if (opened == InputFile::Open::Missing)
        return lines;
    std::string_view line;
    while (reader.next(line))
        lines.emplace_back(line);
    // Set again after the loop, so a read error met partway replaces the status from open.
    if (status != nullptr)
        *status = reader.status();
    if (reader.failed())
        return std::nullopt;
    return lines;
}

std::optional<std::string> readAll(const std::string& path, IoStatus* status) {
    InputFile file;
    const InputFile::Open opened = file.open(path);
    if (status != nullptr)
        *status = file.status();
    if (opened != InputFile::Open::Ok)
        return opened == InputFile::Open::Missing ? std::optional<std::string>(std::string())
                                                  : std::nullopt;
    std::string content;
    // The size at open only sizes the reservation; the loop reads until read returns zero or less,
    // so a file that has grown is read whole.
    content.reserve(static_cast<std::size_t>(file.sizeAtOpen()));
    char buf[64 * 1024];
    for (std::ptrdiff_t n; (n = file.read(buf, sizeof buf)) > 0;)
        content.append(buf, static_cast<std::size_t>(n));
    if (status != nullptr)
        *status = file.status();
    // The status is what tells a read error apart from the end of the file, since both stop the
    // loop.
    if (!file.status().ok)
        return std::nullopt;
    return content;
}

} // namespace kel
