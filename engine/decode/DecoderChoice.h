// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <memory>
#include <string_view>

namespace kel::decode {

// The decoders that apply to a file, chosen by its first bytes with its
// name as a hint: UTF-16 text, MIME messages and mbox files, web text.
// Returns the head of a pipeline that ends in next, or null when none
// applies and the file's bytes are to be scanned as they stand.
std::unique_ptr<TextSink> chooseDecoder(std::string_view name, std::string_view head,
                                        TextSink& next);

// Whether chooseDecoder would return a pipeline.
bool claims(std::string_view name, std::string_view head);

// How many first bytes the choice looks at, at most.
inline constexpr std::size_t kHeadSize = 4096;

} // namespace kel::decode
