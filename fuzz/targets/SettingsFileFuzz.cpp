// Any settings file loads; what was loaded, saved and loaded again is the
// same state.
#include "FuzzSupport.h"
#include "search/SettingsFile.h"

namespace {

bool sameState(const kel::SearchState& a, const kel::SearchState& b) {
    return a.options.extensions == b.options.extensions && a.options.filters == b.options.filters &&
           a.queue == b.queue && a.processed.items() == b.processed.items() &&
           a.results.items() == b.results.items() && a.lastFolder == b.lastFolder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kel::fuzz::scratchFile("mxpl.dll", kel::fuzz::bytesOf(data, size));
    kel::IoStatus status;
    const kel::SearchState loaded = kel::SettingsFile::load(path, "/program", &status);
    kel::fuzz::check(status.ok, "a regular settings file could not be read");
    for (const std::string& entry : loaded.processed.items())
        kel::fuzz::check(loaded.processed.contains(entry), "processed list index misses an entry");

    const std::string copy = kel::fuzz::scratchPath("saved.dll");
    kel::fuzz::check(kel::SettingsFile::save(copy, loaded).ok, "the loaded state cannot be saved");
    const kel::SearchState reloaded = kel::SettingsFile::load(copy, "/program", &status);
    kel::fuzz::check(status.ok, "the saved settings file could not be read");
    kel::fuzz::check(sameState(loaded, reloaded), "save and load again changed the state");
    return 0;
}
