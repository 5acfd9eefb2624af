// SPDX-License-Identifier: GPL-3.0-or-later
// Header fields with RFC 2047 encoded words, and the whole-text decoders
// the words use: the text never grows beyond what UTF-16 words can make, a
// field without "=?" comes back as it is, and base64 decoded whole agrees
// with the streaming stage on a single line.
#include "FuzzSupport.h"
#include "decode/Base64Text.h"
#include "decode/EncodedWords.h"
#include "decode/QuotedPrintable.h"
#include "decode/StringSink.h"

namespace {

void checkBase64(std::string_view text) {
    std::string whole;
    const bool isBase64 = kel::decode::Base64Text::decode(text, whole);
    kel::fuzz::check(isBase64 || whole.empty(), "refused base64 left output");
    kel::fuzz::check(whole.size() <= text.size() / 4 * 3 + 2, "base64 decoded too long");
    if (text.find('\n') != std::string_view::npos)
        return;
    kel::decode::StringSink sink;
    kel::decode::Base64Text stream(sink);
    stream.write(text);
    stream.end();
    kel::fuzz::check(sink.collected == (isBase64 ? whole : std::string(text)),
                     "base64 decoded whole differs from the stream");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view field = kel::fuzz::bytesOf(data, size);
    const std::string decoded = kel::decode::decodeEncodedWords(field);
    kel::fuzz::check(decoded.size() <= field.size() / 2 * 3 + 1, "decoded field too long");
    if (field.find("=?") == std::string_view::npos)
        kel::fuzz::check(decoded == field, "a field without encoded words changed");

    for (const bool inWord : {false, true}) {
        std::string qp;
        kel::decode::QuotedPrintable::decode(field, inWord, qp);
        kel::fuzz::check(qp.size() <= field.size(), "quoted-printable decoded too long");
    }
    checkBase64(field);
    return 0;
}
