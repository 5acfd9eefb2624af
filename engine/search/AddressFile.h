#pragma once

#include <string>

#include "search/IndexedList.h"
#include "text/IoStatus.h"

namespace kel {

// The exported address file: every address of the result list in its
// current order, CR LF after each, the old file replaced completely and
// atomically (it stays whole if the export fails).
IoStatus writeAddressFile(const std::string& path, const IndexedList& results);

// The export's name rule: ".txt" is appended unless the name already ends
// in exactly ".txt" (letter case counts).
std::string withTxtExtension(std::string fileName);

} // namespace kel
