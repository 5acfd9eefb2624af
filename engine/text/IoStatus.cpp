// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/IoStatus.h"

#include <cstring>

namespace kel {

IoStatus IoStatus::fromErrno(const char* what, const std::string& path, int errnum) {
    // Example: what "Cannot write", path "/tmp/a" and ENOSPC make "Cannot write /tmp/a: " plus
    // strerror's text, which is also kept in reason.
    std::string reason = std::strerror(errnum);
    IoStatus status = failure(std::string(what) + " " + path + ": " + reason);
    status.action = what;
    status.path = path;
    status.reason = std::move(reason);
    return status;
}

} // namespace kel
