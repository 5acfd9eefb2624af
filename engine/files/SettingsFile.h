// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/SearchState.h"
#include "text/IoStatus.h"

#include <string>

namespace kel {

// What reading the settings file gave.
struct SettingsLoad {
    enum class Outcome {
        Missing,    // no file: the defaults
        Loaded,     // read whole
        Unreadable, // exists but cannot be read (permissions, an I/O error)
        Malformed   // no settings file (a folder, NUL bytes, cut mid-line)
    };
    Outcome outcome = Outcome::Missing;
    SearchState state;
    // For Unreadable and Malformed: what went wrong, a line for the user.
    std::string message;
    // Where load() moved the bad file, empty when it stayed.
    std::string keptAs;

    bool failed() const { return outcome == Outcome::Unreadable || outcome == Outcome::Malformed; }
};

// The settings file "mxpl.dll": five option lines, the queue, the processed
// files and the found addresses, each list closed by a line "end", then the
// last folder of the file dialogs. CR LF after every line. A value holding
// CR or LF is written escaped (see LineEscape.h), so no name can shift the
// lines.
class SettingsFile {
public:
    // $XDG_CONFIG_HOME/Kelvane/mxpl.dll, by default ~/.config/Kelvane/mxpl.dll.
    static std::string defaultPath();

    // Reads the file without touching it. Without a file:
    // SearchState::initial(). A file that exists empties the queue, then
    // fills what its lines hold; whatever it lacks keeps its default. An
    // empty last folder becomes programFolder. A file that cannot be read
    // or is malformed gives the initial state and the reason.
    static SettingsLoad read(const std::string& path, const std::string& programFolder);

    // read(), and a file that could not be read is moved aside to
    // "<path>.bad" (or ".bad.2", ...: never over an earlier one), so that
    // the next save does not overwrite it; the message says where it went.
    static SettingsLoad loadChecked(const std::string& path, const std::string& programFolder);

    // The same, the outcome as a status (failed with the message once).
    static SearchState load(const std::string& path, const std::string& programFolder,
                            IoStatus* status = nullptr);

    // Written whole to a temporary file, then renamed over the old one;
    // temporaries left by killed saves are removed. The folder is created
    // when needed; a symbolic link is written through.
    static IoStatus save(const std::string& path, const SearchState& state);
};

} // namespace kel
