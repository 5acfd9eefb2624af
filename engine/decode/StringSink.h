// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <string>

namespace kel::decode {

// Collects what a stage makes into a string (for short texts such as
// encoded words, and for tests).
class StringSink final : public TextSink {
public:
    void write(std::string_view text) override { collected.append(text); }
    void end() override { ++ends; }

    std::string collected;
    int ends = 0;
};

} // namespace kel::decode
