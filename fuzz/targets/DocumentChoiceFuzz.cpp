// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of reader by a file's name and the search's extension list,
// then that reader on the file's bytes: a reader is chosen only for a kind
// the name has, always when the list says "*", and the name a compressed
// file stood under is the name without its last extension.
#include "FuzzSupport.h"
#include "decode/StringSink.h"
#include "document/DocumentReaders.h"
#include "text/InputFile.h"

#include <string>

namespace {

std::string taken(kel::fuzz::InputCursor& in, unsigned most) {
    std::string text;
    for (unsigned length = in.byte() % most; length > 0; --length)
        text.push_back(static_cast<char>(in.byte()));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kel::document::DocumentKind;
    kel::fuzz::InputCursor in(kel::fuzz::bytesOf(data, size));
    std::string name = taken(in, 24);
    const std::string extensions = taken(in, 32);
    const std::string_view bytes = in.rest();

    const kel::LowerFileName lower(name);
    const DocumentKind byName = kel::document::documentKindOf(lower);
    const DocumentKind kind = kel::document::DocumentReaders(extensions).kindFor(lower);
    kel::fuzz::check(kind == DocumentKind::Plain || kind == byName, "a kind the name has not");
    kel::fuzz::check(kel::document::DocumentReaders("*").kindFor(lower) == byName,
                     "\"*\" does not take every kind");
    const std::string_view stem = kel::document::withoutLastExtension(name);
    kel::fuzz::check(std::string_view(name).starts_with(stem), "the stem is not the name's start");
    if (byName != DocumentKind::Plain)
        kel::fuzz::check(stem.size() + 1 + lower.extension().size() == name.size(),
                         "the stem and the extension do not make the name");
    if (kind == DocumentKind::Plain)
        return 0;

    // A file of that name, its folders flattened, read by the chosen reader.
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    kel::document::ReadLimits limits;
    limits.memberBytes = 1 << 20;
    limits.pdfInMemory = 1 << 20;
    const std::string path = kel::fuzz::scratchFile("f" + name, bytes);
    kel::InputFile file;
    kel::fuzz::check(file.open(path) == kel::InputFile::Open::Ok, "cannot open the scratch file");
    kel::decode::StringSink sink;
    const kel::document::DocumentRead read =
        kel::document::DocumentReaders(extensions, limits).read(kind, file, path, sink, nullptr);
    kel::fuzz::check(read.readable || !read.error.empty(), "unreadable without why");
    return 0;
}
