// SPDX-License-Identifier: GPL-3.0-or-later
// BlockLineReader, with a block size the input chooses (so that lines cross
// blocks and outgrow them), splits any bytes as the reference split does, and
// a reader used for a second file starts afresh.
#include "FuzzSupport.h"
#include "sift/BlockLineReader.h"

namespace {

std::vector<std::string> readAllLines(kel::BlockLineReader& reader, const std::string& path) {
    kel::fuzz::check(reader.open(path) == kel::InputFile::Open::Ok, "cannot open the scratch file");
    std::vector<std::string> lines;
    for (;;) {
        const auto& block = reader.next();
        if (block.empty())
            break;
        lines.insert(lines.end(), block.begin(), block.end());
    }
    kel::fuzz::check(!reader.failed(), "reading a regular file failed");
    reader.close();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::fuzz::InputCursor in(kel::fuzz::bytesOf(data, size));
    const std::size_t blockSize = in.byte();
    const std::string_view bytes = in.rest();
    const std::string path = kel::fuzz::scratchFile("list.txt", bytes);
    const std::vector<std::string> expected = kel::fuzz::referenceLines(bytes);

    kel::BlockLineReader reader(blockSize);
    kel::fuzz::check(readAllLines(reader, path) == expected, "lines differ from the reference");
    kel::fuzz::check(readAllLines(reader, path) == expected, "a reused reader differs");
    return 0;
}
