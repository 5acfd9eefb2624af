// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/AddressFile.h"

#include "text/TextFile.h"

namespace kel {

IoStatus writeAddressFile(const std::string& path, const IndexedList& results) {
    return writeLines(path, results);
}

// Appends only on an exact mismatch: "list.TXT" becomes "list.TXT.txt", while "list.txt" stays as
// it is.
std::string withExtension(std::string fileName, std::string_view extension) {
    if (!fileName.ends_with(extension))
        fileName += extension;
    return fileName;
}

} // namespace kel
