// SPDX-License-Identifier: GPL-3.0-or-later
// LineReader splits any bytes as the reference split does.
#include "FuzzSupport.h"
#include "text/LineReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = kel::fuzz::bytesOf(data, size);
    kel::LineReader reader;
    // The reader opens a path, not memory, so the fuzz bytes go to a scratch file first; a failed
    // open is reported through check.
    kel::fuzz::check(reader.open(kel::fuzz::scratchFile("lines.txt", bytes)) ==
                         kel::InputFile::Open::Ok,
                     "cannot open the scratch file");
    std::vector<std::string> lines;
    std::string_view line;
    // Each line view is copied into an owned string so the whole list can be compared with the
    // reference split afterwards.
    while (reader.next(line))
        lines.emplace_back(line);
    // A regular file must not report a read failure; checking this first separates an I/O fault
    // from a splitting mismatch.
    kel::fuzz::check(!reader.failed(), "reading a regular file failed");
    kel::fuzz::check(lines == kel::fuzz::referenceLines(bytes), "lines differ from the reference");
    return 0;
}
