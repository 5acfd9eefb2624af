// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentReadHelpers.h"

#include "TempTree.h"
#include "decode/StringSink.h"
#include "document/DocumentReaders.h"
#include "text/InputFile.h"

#include <stdexcept>

namespace kel::document::test {

ReadOutcome readDocument(const std::string& name, const std::string& bytes,
                         const ReadLimits& limits, const std::atomic<bool>* cancel) {
    // The scratch tree lives only for this call, so the file is read before the tree goes away at
    // return.
    const kel::test::TempTree tree;
    const std::string path = tree.write(name, bytes);
    InputFile file;
    if (file.open(path) != InputFile::Open::Ok)
        throw std::runtime_error("cannot open " + path);
    // With "*" every extension is wanted, so the reader depends on the name alone.
    const DocumentReaders readers("*", limits);
    decode::StringSink sink;
    ReadOutcome outcome;
    // The kind comes from the scratch path, whose file name is the given name.
    outcome.read = readers.read(readers.kindFor(LowerFileName(path)), file, path, sink, cancel);
    outcome.text = std::move(sink.collected);
    return outcome;
}

std::string noise(std::size_t size, unsigned seed) {
    std::string text;
    text.reserve(size);
    unsigned state = seed;
    // A fixed linear congruential generator gives the same text for the same seed. Its state's
    // upper bits pick each byte: about one in 61 is a line feed, and the rest are lower-case
    // letters.
    while (text.size() < size) {
        state = state * 1103515245u + 12345u;
        text.push_back((state >> 16) % 61 == 0 ? '\n'
                                               : static_cast<char>('a' + (state >> 16) % 26));
    }
    return text;
}

} // namespace kel::document::test
