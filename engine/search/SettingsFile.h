#pragma once

#include <string>

#include "search/SearchState.h"
#include "text/IoStatus.h"

namespace kel {

// The settings file "mxpl.dll": five option lines, the queue, the processed
// files and the found addresses, each list closed by a line "end", then the
// last folder of the file dialogs. CR LF after every line.
class SettingsFile {
public:
    // $XDG_CONFIG_HOME/Kelvane/mxpl.dll, by default ~/.config/Kelvane/mxpl.dll.
    static std::string defaultPath();

    // Without a file: SearchState::initial(). A file that exists empties
    // the queue, then fills what its lines hold; whatever it lacks keeps
    // its default. An empty last folder becomes programFolder. status (if
    // given) reports a file that exists but could not be read whole.
    static SearchState load(const std::string& path, const std::string& programFolder,
                            IoStatus* status = nullptr);

    // Written whole to a temporary file, then renamed over the old one.
    // The folder is created when needed.
    static IoStatus save(const std::string& path, const SearchState& state);
};

} // namespace kel
