// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/IoStatus.h"
#include "text/LineWriter.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// Where a tool's lines go: the file -o names, replaced whole or not at all
// (see LineWriter), or standard output when none or "-" is named.
class LineOutput {
public:
    LineOutput(const std::optional<std::string>& path, std::ostream& out, std::string lineEnd);

    // The file is opened (created beside its target) here, not before.
    kel::IoStatus open();
    void write(std::string_view line);
    // Puts the file in place, or flushes standard output; the first error
    // of the whole output is reported here.
    kel::IoStatus finish();

private:
    void writeOut(std::string_view bytes);

    std::optional<std::string> m_path;
    std::ostream& m_out;
    std::string m_lineEnd;
    kel::LineWriter m_file;
    std::string m_buf;
};
