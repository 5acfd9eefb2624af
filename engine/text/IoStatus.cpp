// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/IoStatus.h"

#include <cstring>

namespace kel {

IoStatus IoStatus::fromErrno(const char* what, const std::string& path, int errnum) {
    return failure(std::string(what) + " " + path + ": " + std::strerror(errnum));
}

} // namespace kel
