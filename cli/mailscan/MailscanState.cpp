// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailscanState.h"

#include "files/SettingsFile.h"

#include <filesystem>

using namespace kel;

namespace {

// Reads the /proc/self/exe link: "/opt/m/bin/mailscan" gives "/opt/m/bin/", and any error gives an
// empty string.
std::string programFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string() + '/';
}

} // namespace

std::optional<SearchState> loadState(const MailscanOptions& options, std::ostream& err) {
    SearchState state;
    if (options.statePath) {
        SettingsLoad loaded = SettingsFile::read(*options.statePath, programFolder());
        // Only a failed read stops the run; an outcome other than Loaded keeps the fresh state.
        if (loaded.failed()) {
            mailscanTool().complain(err, loaded.message);
            return std::nullopt;
        }
        // Without a file the run starts from the routes given, not from
        // the window's first-start queue.
        if (loaded.outcome == SettingsLoad::Outcome::Loaded)
            state = std::move(loaded.state);
    }
    // Command-line values override the stored ones: extensions and each filter index only when
    // given, so unset filters keep the file's value.
    if (options.extensions)
        state.options.extensions = *options.extensions;
    for (std::size_t i = 0; i < options.filters.size(); ++i)
        if (options.filters[i])
            state.options.filters[i] = *options.filters[i];
    // This flag is always overwritten, so a resume without it turns it off.
    state.options.knownTopLevelDomains = options.knownTopLevelDomains;
    return state;
}

bool saveState(const MailscanOptions& options, const SearchState& state, std::ostream& err) {
    if (!options.statePath)
        return true;
    if (IoStatus saved = SettingsFile::save(*options.statePath, state); !saved) {
        mailscanTool().complain(err, saved.message);
        return false;
    }
    return true;
}

void checkpointState(const MailscanOptions& options, const SearchState& state) {
    // The save's status is ignored.
    if (options.statePath)
        SettingsFile::save(*options.statePath, state);
}
