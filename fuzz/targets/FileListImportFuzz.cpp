// SPDX-License-Identifier: GPL-3.0-or-later
// The file list a user imports is read with readLines: any bytes give the
// lines the reference split gives.
#include "FuzzSupport.h"
#include "text/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = kel::fuzz::bytesOf(data, size);
    const std::string path = kel::fuzz::scratchFile("list.txt", bytes);
    kel::IoStatus status;
    const auto lines = kel::readLines(path, &status);
    kel::fuzz::check(lines.has_value() && status.ok, "a regular list file could not be read");
    kel::fuzz::check(*lines == kel::fuzz::referenceLines(bytes), "lines differ from the reference");
    return 0;
}
