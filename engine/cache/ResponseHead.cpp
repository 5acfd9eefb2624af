// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/ResponseHead.h"

#include <limits>

namespace kel {

namespace {

// Folds only the ASCII letters A to Z, so bytes outside them, including non-ASCII ones, are
// compared exactly as they are.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// Leading spaces and tabs go, and trailing ones along with any "\r" still left after forEachLine
// has taken one off.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Calls f(line) for each line, whichever separator the text uses.
template <typename F> void forEachLine(std::string_view text, F&& f) {
    while (!text.empty()) {
        std::size_t end = 0;
        // A line ends at NUL or LF; a lone CR does not end a line.
        while (end < text.size() && text[end] != '\0' && text[end] != '\n')
            ++end;
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The callback returns false to stop the walk early.
        if (!f(line))
            return;
        // The last line may have no separator; skipping `end` characters then empties the text and
        // ends the loop.
        text.remove_prefix(end < text.size() ? end + 1 : end);
    }
}

// "HTTP/1.1 200 OK" -> 200
int parseStatusLine(std::string_view line) {
    // Needs "HTTP/", then exactly three digits after the first space, then either the end or a
    // space. For example, in "HTTP/1.1 200 OK" the space is at 8, the digits 9 to 11 give 200, and
    // line[12] is a space; "HTTP/1.1 2000" gives -1.
    if (line.substr(0, 5) != "HTTP/")
        return -1;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || line.size() < space + 4)
        return -1;
    int status = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return -1;
        status = status * 10 + (line[i] - '0');
    }
    if (line.size() > space + 4 && line[space + 4] != ' ')
        return -1;
    return status;
}

} // namespace

ResponseHead ResponseHead::parse(std::string_view text) {
    ResponseHead head;
    head.m_text.assign(text);
    // Empty lines before the status line are passed over, but only the first non-empty line is
    // tried; if it is not valid, the status stays -1.
    forEachLine(text, [&head](std::string_view line) {
        if (line.empty())
            return true;
        head.m_status = parseStatusLine(line);
        return false;
    });
    return head;
}

std::string ResponseHead::field(std::string_view name) const {
    std::string value;
    bool statusLine = true;
    // The first non-empty line is always taken as the status line and skipped, whether or not it
    // parsed. Lines with no colon are ignored.
    forEachLine(m_text, [&](std::string_view line) {
        if (line.empty())
            return true;
        if (statusLine) {
            statusLine = false;
            return true;
        }
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos &&
            equalsIgnoringCase(trim(line.substr(0, colon)), name)) {
            // Repeats are joined, so "Vary: a" and "vary: b" give "a, b".
            if (!value.empty())
                value += ", ";
            value += trim(line.substr(colon + 1));
        }
        return true;
    });
    return value;
}

long long ResponseHead::contentLength() const {
    // Repeated fields come back joined with ", ", and that comma makes the loop below return -1. A
    // sign or an inner space does the same.
    const std::string text = field("Content-Length");
    if (text.empty())
        return -1;
    long long length = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        // Once length exceeds (max - 9) / 10, the next step could overflow, so it returns -1. At
        // or below that bound, length * 10 + 9 still fits.
        if (length > (std::numeric_limits<long long>::max() - 9) / 10)
            return -1;
        length = length * 10 + (c - '0');
    }
    return length;
}

bool ResponseHead::hasBodyStatus() const {
    // A status of -1, which means no valid status line, falls outside 200 to 299 and gives false.
    return m_status >= 200 && m_status <= 299 && m_status != 204 && m_status != 205 &&
           m_status != 206;
}

} // namespace kel
