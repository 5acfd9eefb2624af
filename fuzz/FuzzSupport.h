// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Shared by the fuzz targets and their replay driver. Every target defines
// LLVMFuzzerTestOneInput; a failed check aborts, which libFuzzer reports as a
// crash and the replay test as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kel::fuzz {

// Aborts with what went wrong when ok is false.
void check(bool ok, const char* what);

std::string_view bytesOf(const std::uint8_t* data, std::size_t size);

// Takes bytes off the front of the input, as a target's parameters; past the
// end it yields zeros.
class InputCursor {
public:
    explicit InputCursor(std::string_view data) : m_rest(data) {}
    std::uint8_t byte();
    std::string_view rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

// A file at a fixed path in this process's own scratch folder, rewritten for
// each input (the readers under test read from paths). The folder goes when
// the process ends.
std::string scratchFile(std::string_view name, std::string_view bytes);
std::string scratchPath(std::string_view name);

// The reference split of a text into lines: at line feeds, one carriage
// return before a line feed dropped, a last line without a terminator counted.
std::vector<std::string> referenceLines(std::string_view text);

} // namespace kel::fuzz
