// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a container named by the first byte (compressed file, tar,
// zip, office document, book), read with small limits drawn from the second:
// what it expands to stays within the limits, and a second reading gives the
// same text and notes.
#include "FuzzSupport.h"
#include "decode/StringSink.h"
#include "document/ArchiveText.h"
#include "text/InputFile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 16> kNames = {
    "a.zip",    "a.tar", "a.tar.gz", "a.tgz",  "a.gz",   "a.txt.gz", "a.bz2",  "a.xz",
    "a.tar.xz", "a.zst", "a.lzma",   "a.docx", "a.xlsx", "a.odt",    "a.epub", "a.jar"};

struct Reading {
    kel::document::DocumentRead read;
    std::string text;
};

Reading readOnce(const std::string& path, const kel::document::ReadLimits& limits) {
    kel::InputFile file;
    kel::fuzz::check(file.open(path) == kel::InputFile::Open::Ok, "cannot open the scratch file");
    kel::decode::StringSink sink;
    Reading reading;
    reading.read = kel::document::ArchiveText(limits, sink, nullptr).read(file, path);
    reading.text = std::move(sink.collected);
    kel::fuzz::check(sink.ends == 0, "the reader ended its output");
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::fuzz::InputCursor in(kel::fuzz::bytesOf(data, size));
    const std::string_view name = kNames[in.byte() % kNames.size()];
    const unsigned shape = in.byte();
    kel::document::ReadLimits limits;
    limits.memberBytes = (1 + (shape & 7)) << 16;
    limits.ratio = 2 + ((shape >> 3) & 7) * 20;
    limits.ratioFrom = 1 << 16;
    limits.depth = 1 + static_cast<int>(shape >> 6);
    limits.pdfInMemory = 1 << 20;
    const std::string_view bytes = in.rest();
    const std::string path = kel::fuzz::scratchFile(name, bytes);

    const Reading first = readOnce(path, limits);
    // The whole file stops once past the ratio; the block that passed it
    // and read-ahead below ratioFrom are the slack.
    const std::uint64_t bound =
        std::max<std::uint64_t>(limits.ratioFrom, limits.ratio * (bytes.size() + 1)) +
        limits.memberBytes;
    kel::fuzz::check(first.read.bytes <= bound, "expanded beyond the limits");
    kel::fuzz::check(first.read.readable || !first.read.error.empty(), "unreadable without why");
    kel::fuzz::check(!first.read.damaged || !first.read.notes.empty() || !first.read.error.empty(),
                     "damage without a note");
    const Reading second = readOnce(path, limits);
    kel::fuzz::check(second.text == first.text, "a second reading gives other text");
    kel::fuzz::check(second.read.notes == first.read.notes, "a second reading gives other notes");
    return 0;
}
