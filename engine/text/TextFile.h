// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/IoStatus.h"
#include "text/LineWriter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// True only when a regular file (or a link to one) exists at the path and
// its name does not begin with "." (hidden files count as missing).
bool fileExists(const std::string& path);

// Every line of the file (see LineReader); nullopt with a message when the
// file exists but cannot be read. A missing file has no lines.
std::optional<std::vector<std::string>> readLines(const std::string& path,
                                                  IoStatus* status = nullptr);

// The whole content, line breaks included; nullopt when it cannot be read.
std::optional<std::string> readAll(const std::string& path, IoStatus* status = nullptr);

// Writes every line followed by CR LF (or lineEnd), replacing the file
// atomically (see LineWriter): the old file stays whole on any failure.
template <typename Lines>
IoStatus writeLines(const std::string& path, const Lines& lines,
                    std::string_view lineEnd = "\r\n") {
    LineWriter writer;
    writer.setLineEnd(lineEnd);
    if (IoStatus opened = writer.open(path); !opened)
        return opened;
    for (const auto& line : lines)
        writer.writeLine(std::string_view(line));
    return writer.commit();
}

} // namespace kel
