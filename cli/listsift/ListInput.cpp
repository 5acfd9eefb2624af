// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListInput.h"

#include "ListsiftOptions.h"
#include "NormalizedRoute.h"
#include "StreamInput.h"

std::string readablePath(const std::string& file, const std::atomic<bool>& stop,
                         std::ostream& err) {
    // A plain file only has its route normalized, with nothing copied. A stream is spooled to a
    // temporary file. When spooling fails, the path is empty and the status message is told on
    // err.
    if (!StreamInput::isStream(file))
        return normalizedRoute(file);
    kel::IoStatus status;
    std::string path = StreamInput::spool(file, status, stop);
    if (path.empty())
        listsiftTool().complain(err, status.message);
    return path;
}
