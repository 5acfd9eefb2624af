// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/IndexedList.h"
#include "text/IoStatus.h"

#include <string>
#include <string_view>

namespace kel {

// The exported address file: every address of the result list in its
// current order, CR LF after each, the old file replaced completely and
// atomically (it stays whole if the export fails).
IoStatus writeAddressFile(const std::string& path, const IndexedList& results);

// The export's name rule: the extension (".txt", ".csv") is appended
// unless the name already ends in exactly it (letter case counts).
std::string withExtension(std::string fileName, std::string_view extension);
inline std::string withTxtExtension(std::string fileName) {
    return withExtension(std::move(fileName), ".txt");
}

} // namespace kel
