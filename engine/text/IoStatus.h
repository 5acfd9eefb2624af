// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace kel {

// Outcome of a file operation: ok, or a message a user can read.
struct IoStatus {
    bool ok = true;
    std::string message;
    // The parts of a fromErrno message, for a host that words it in another
    // language: "Cannot write", the path, strerror's text.
    std::string action;
    std::string path;
    std::string reason;

    explicit operator bool() const { return ok; }
    static IoStatus success() { return {}; }
    static IoStatus failure(std::string message) {
        IoStatus status;
        status.ok = false;
        status.message = std::move(message);
        return status;
    }
    // "<what> <path>: <strerror(errnum)>"
    static IoStatus fromErrno(const char* what, const std::string& path, int errnum);
};

} // namespace kel
