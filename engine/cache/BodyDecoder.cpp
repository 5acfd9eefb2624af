// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/BodyDecoder.h"

#include <brotli/decode.h>
#include <memory>
#include <vector>
#include <zlib.h>

namespace kel {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

enum class ZlibWrap { Gzip, Zlib, Raw };

// One zlib stream from the start of data; consumed tells how much input it
// used. Nothing unless the stream ends properly within data.
std::optional<std::string> inflateStream(std::string_view data, ZlibWrap wrap, std::size_t maxBytes,
                                         std::size_t& consumed) {
    z_stream zs{};
    const int windowBits = wrap == ZlibWrap::Gzip   ? 16 + MAX_WBITS
                           : wrap == ZlibWrap::Zlib ? MAX_WBITS
                                                    : -MAX_WBITS;
    if (inflateInit2(&zs, windowBits) != Z_OK)
        return std::nullopt;
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, inflateEnd);

    std::string out;
    std::size_t offset = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const std::size_t avail = std::min<std::size_t>(data.size() - offset, 1U << 30);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + offset));
        zs.avail_in = static_cast<uInt>(avail);
        const std::size_t before = out.size();
        out.resize(before + kChunk);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        zs.avail_out = static_cast<uInt>(kChunk);
        rc = ::inflate(&zs, Z_NO_FLUSH);
        out.resize(before + (kChunk - zs.avail_out));
        offset += avail - zs.avail_in;
        if (rc != Z_OK && rc != Z_STREAM_END)
            return std::nullopt;
        if (out.size() > maxBytes)
            return std::nullopt;
        // No progress possible: the input ended before the stream did.
        if (rc == Z_OK && offset == data.size() && zs.avail_out != 0)
            return std::nullopt;
    }
    consumed = offset;
    return out;
}

} // namespace

std::optional<std::string> BodyDecoder::gunzip(std::string_view data, std::size_t maxBytes) {
    std::string out;
    // A gzip file may hold several members one after another.
    do {
        std::size_t consumed = 0;
        auto member = inflateStream(data, ZlibWrap::Gzip, maxBytes - out.size(), consumed);
        if (!member)
            return std::nullopt;
        out += *member;
        data.remove_prefix(consumed);
    } while (data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
             static_cast<unsigned char>(data[1]) == 0x8b);
    return out;
}

std::optional<std::string> BodyDecoder::inflate(std::string_view data, std::size_t maxBytes) {
    std::size_t consumed = 0;
    if (auto out = inflateStream(data, ZlibWrap::Zlib, maxBytes, consumed))
        return out;
    return inflateStream(data, ZlibWrap::Raw, maxBytes, consumed);
}

std::optional<std::string> BodyDecoder::unbrotli(std::string_view data, std::size_t maxBytes) {
    std::unique_ptr<BrotliDecoderState, void (*)(BrotliDecoderState*)> state(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    if (!state)
        return std::nullopt;
    std::string out;
    std::size_t availIn = data.size();
    auto* nextIn = reinterpret_cast<const uint8_t*>(data.data());
    for (;;) {
        const std::size_t before = out.size();
        out.resize(before + kChunk);
        std::size_t availOut = kChunk;
        auto* nextOut = reinterpret_cast<uint8_t*>(out.data() + before);
        const BrotliDecoderResult rc = BrotliDecoderDecompressStream(state.get(), &availIn, &nextIn,
                                                                     &availOut, &nextOut, nullptr);
        out.resize(before + (kChunk - availOut));
        if (out.size() > maxBytes)
            return std::nullopt;
        if (rc == BROTLI_DECODER_RESULT_SUCCESS)
            return out;
        if (rc != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT)
            return std::nullopt; // damaged, or the input ended too soon
    }
}

std::optional<std::string>
BodyDecoder::decode(std::string_view body, std::string_view contentEncoding, std::size_t maxBytes) {
    std::vector<std::string> codings;
    while (!contentEncoding.empty()) {
        const std::size_t comma = contentEncoding.find(',');
        const std::string coding = lower(trim(contentEncoding.substr(0, comma)));
        if (!coding.empty() && coding != "identity")
            codings.push_back(coding);
        contentEncoding.remove_prefix(comma == std::string_view::npos ? contentEncoding.size()
                                                                      : comma + 1);
    }
    if (body.size() > maxBytes && codings.empty())
        return std::nullopt;
    std::string current(body);
    // Codings are listed in the order they were applied.
    for (auto it = codings.rbegin(); it != codings.rend(); ++it) {
        std::optional<std::string> decoded;
        if (*it == "gzip" || *it == "x-gzip")
            decoded = gunzip(current, maxBytes);
        else if (*it == "deflate")
            decoded = inflate(current, maxBytes);
        else if (*it == "br")
            decoded = unbrotli(current, maxBytes);
        if (!decoded)
            return std::nullopt;
        current = std::move(*decoded);
    }
    return current;
}

} // namespace kel
