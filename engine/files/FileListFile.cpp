// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileListFile.h"

#include "text/LineEscape.h"
#include "text/LineWriter.h"
#include "text/TextFile.h"

namespace kel {

IoStatus writeFileList(const std::string& path, const IndexedList& routes) {
    LineWriter writer;
    if (IoStatus opened = writer.open(path); !opened)
        return opened;
    for (const std::string_view route : routes) {
        // Routes that needsEscape does not flag are written byte for byte. Only the others go
        // through escapeLine.
        if (needsEscape(route))
            writer.writeLine(escapeLine(route));
        else
            writer.writeLine(route);
    }
    return writer.commit();
}

std::optional<std::vector<std::string>> readFileList(const std::string& path, IoStatus* status) {
    auto lines = readLines(path, status);
    if (lines)
        for (std::string& line : *lines)
            if (!line.empty() && line.front() == '\\')
                line = unescapeLine(line);
    // A nullopt from readLines passes through unchanged.
    return lines;
}

} // namespace kel
