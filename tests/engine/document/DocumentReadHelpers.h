// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocumentRead.h"
#include "document/ReadLimits.h"

#include <atomic>
#include <string>

namespace kel::document::test {

struct ReadOutcome {
    DocumentRead read;
    std::string text;
};

// Writes the bytes to a scratch file of that name and reads it with the
// reader its name calls for, every extension wanted.
ReadOutcome readDocument(const std::string& name, const std::string& bytes,
                         const ReadLimits& limits = {}, const std::atomic<bool>* cancel = nullptr);

// Text that deflate cannot shrink much: letters from a fixed generator.
std::string noise(std::size_t size, unsigned seed = 1);

} // namespace kel::document::test
