// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kel::decode {

// One stage of a decoding pipeline: takes text in pieces of any size and
// passes what it makes of them on to the next stage.
class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void write(std::string_view text) = 0;
    // The text is complete: flush what is held back and end the next stage.
    virtual void end() = 0;

    // Where a stage before this one may append its text itself instead of
    // writing it, one copy less, calling appended() after; null when it
    // may not. A stage that only passes its text on may pass this on too.
    virtual std::string* gatherBuffer() { return nullptr; }
    virtual void appended() {}
};

} // namespace kel::decode
