// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/IndexedList.h"
#include "text/IoStatus.h"

#include <optional>
#include <string>
#include <vector>

namespace kel {

// The file-list text file of the processed-files export and the import:
// one route per line, CR LF after each. A route holding CR or LF is
// written escaped (see LineEscape.h), so no name can split into two.
IoStatus writeFileList(const std::string& path, const IndexedList& routes);

// The routes of a file list, escapes undone; nullopt with a message when
// the file exists but cannot be read. A missing file has no routes.
std::optional<std::vector<std::string>> readFileList(const std::string& path,
                                                     IoStatus* status = nullptr);

} // namespace kel
