// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kel {

// The status line and header fields of a stored HTTP response. Lines may be
// separated by NUL (Chromium) or by CR LF (Firefox).
class ResponseHead {
public:
    static ResponseHead parse(std::string_view text);

    // -1 when there is no valid status line.
    int status() const { return m_status; }
    // The values of every field of that name (case ignored), joined by ", ".
    std::string field(std::string_view name) const;
    // Content-Length when present and well-formed, else -1.
    long long contentLength() const;
    // A stored response that carries a whole body of its own: a 2xx status
    // other than No Content, Reset Content and Partial Content.
    bool hasBodyStatus() const;

private:
    std::string m_text;
    int m_status = -1;
};

} // namespace kel
