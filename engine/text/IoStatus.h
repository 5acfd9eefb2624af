// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace kel {

// Outcome of a file operation: ok, or a message a user can read.
struct IoStatus {
    bool ok = true;
    std::string message;

    explicit operator bool() const { return ok; }
    static IoStatus success() { return {}; }
    static IoStatus failure(std::string message) { return {false, std::move(message)}; }
    // "<what> <path>: <strerror(errnum)>"
    static IoStatus fromErrno(const char* what, const std::string& path, int errnum);
};

} // namespace kel
