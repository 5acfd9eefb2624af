// SPDX-License-Identifier: GPL-3.0-or-later
// Any file is read as a settings file or refused as malformed, with a
// message naming it: a file whose last line ends and that holds no NUL byte
// loads. What loaded, saved and read again is the same state.
#include "FuzzSupport.h"
#include "files/SettingsFile.h"

#include <algorithm>

namespace {

bool sameState(const kel::SearchState& a, const kel::SearchState& b) {
    return a.options.extensions == b.options.extensions && a.options.filters == b.options.filters &&
           a.queue == b.queue &&
           std::equal(a.processed.begin(), a.processed.end(), b.processed.begin(),
                      b.processed.end()) &&
           std::equal(a.results.begin(), a.results.end(), b.results.begin(), b.results.end()) &&
           a.lastFolder == b.lastFolder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Outcome = kel::SettingsLoad::Outcome;
    const std::string_view bytes = kel::fuzz::bytesOf(data, size);
    const std::string path = kel::fuzz::scratchFile("mxpl.dll", bytes);
    // read(), not load(): a refused file would be moved aside at every input.
    const kel::SettingsLoad read = kel::SettingsFile::read(path, "/program");
    const bool wellFormed =
        (bytes.empty() || bytes.back() == '\n') && bytes.find('\0') == std::string_view::npos;
    kel::fuzz::check(read.outcome == Outcome::Loaded || read.outcome == Outcome::Malformed,
                     "a regular file was neither loaded nor refused as malformed");
    kel::fuzz::check(read.outcome == Outcome::Loaded || !wellFormed,
                     "a well-formed settings file was refused");
    if (read.outcome == Outcome::Malformed) {
        kel::fuzz::check(read.message.find(path) != std::string::npos,
                         "the refusal does not name the file");
        return 0;
    }
    kel::fuzz::check(bytes.empty() || bytes.back() == '\n', "a file cut short loaded");
    const kel::SearchState& loaded = read.state;
    for (const std::string_view entry : loaded.processed)
        kel::fuzz::check(loaded.processed.contains(entry), "processed list index misses an entry");

    const std::string copy = kel::fuzz::scratchPath("saved.dll");
    kel::fuzz::check(kel::SettingsFile::save(copy, loaded).ok, "the loaded state cannot be saved");
    const kel::SettingsLoad reloaded = kel::SettingsFile::read(copy, "/program");
    kel::fuzz::check(reloaded.outcome == Outcome::Loaded, "the saved settings file was refused");
    kel::fuzz::check(sameState(loaded, reloaded.state), "save and load again changed the state");
    return 0;
}
