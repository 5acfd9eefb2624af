// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/LowerFileName.h"

#include <string>
#include <string_view>

namespace kel::document {

// How a file is read, told by the extension of its name.
enum class DocumentKind {
    Plain,     // through the decoding layer, as today
    Container, // compressed file, archive, office document or book
    Pdf,
};

DocumentKind documentKindOf(const LowerFileName& name);

// The name a compressed single file stood under: "notes.txt.gz" -> "notes.txt".
std::string_view withoutLastExtension(std::string_view name);

} // namespace kel::document
