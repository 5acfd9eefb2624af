/*
 * Writes the result list's items as lines through writeLines, and gives export file names their
 * ".txt" ending.
 */
#include "search/AddressFile.h"

#include "text/TextFile.h"

namespace kel {

IoStatus writeAddressFile(const std::string& path, const IndexedList& results) {
    return writeLines(path, results.items());
}

std::string withTxtExtension(std::string fileName) {
    if (!fileName.ends_with(".txt"))
        fileName += ".txt";
    return fileName;
}

} // namespace kel
