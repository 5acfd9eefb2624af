// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a PDF, read from memory and from a file: both give the same
// text and the same verdict, and damage always comes with a note or a
// reason.
#include "FuzzSupport.h"
#include "decode/StringSink.h"
#include "document/PdfText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = kel::fuzz::bytesOf(data, size);
    kel::decode::StringSink fromMemory;
    const kel::document::DocumentRead memory =
        kel::document::PdfText::fromBytes(std::string(bytes), fromMemory, nullptr);
    kel::decode::StringSink fromFile;
    const kel::document::DocumentRead file = kel::document::PdfText::fromFile(
        kel::fuzz::scratchFile("in.pdf", bytes), fromFile, nullptr);

    kel::fuzz::check(memory.readable == file.readable, "file and memory differ in verdict");
    kel::fuzz::check(fromMemory.collected == fromFile.collected, "file and memory differ in text");
    kel::fuzz::check(memory.readable ? !memory.damaged || !memory.notes.empty()
                                     : !memory.error.empty(),
                     "damage without a note");
    kel::fuzz::check(fromMemory.ends == 0, "the reader ended its output");
    return 0;
}
