// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/DocumentKind.h"

#include <algorithm>
#include <array>

namespace kel::document {

namespace {

// Only exact matches count: a name is a container when its extension equals one of these entries.
constexpr std::array<std::string_view, 23> kContainers = {
    "gz",   "bz2",  "xz",   "zst",  "zip",  "tar", "tgz", "tbz", "tbz2", "txz", "tzst", "docx",
    "docm", "xlsx", "xlsm", "pptx", "pptm", "odt", "ods", "odp", "epub", "jar", "lzma"};

} // namespace

DocumentKind documentKindOf(const LowerFileName& name) {
    const std::string_view ext = name.extension();
    if (ext == "pdf")
        return DocumentKind::Pdf;
    if (std::find(kContainers.begin(), kContainers.end(), ext) != kContainers.end())
        return DocumentKind::Container;
    return DocumentKind::Plain;
}

std::string_view withoutLastExtension(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a directory, so "dir.d/notes" stays whole, while
    // "a/notes.txt.gz" gives "a/notes.txt".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return name;
    return name.substr(0, dot);
}

} // namespace kel::document
