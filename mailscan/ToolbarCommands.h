// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kel {

// What the toolbar's buttons run. The toolbar table names these, so that it
// binds its rows without knowing the window that carries them out.
class ToolbarCommands {
public:
    virtual ~ToolbarCommands() = default;

    virtual void minimizeWindow() = 0;
    virtual void requestQuit() = 0;
    virtual void showTagline() = 0;
    virtual void openContactPage() = 0;
    virtual void openWebsite() = 0;
    virtual void openHelp() = 0;
    virtual void showAbout() = 0;
    virtual void startNewSearch() = 0;
    virtual void startSearch() = 0;
    virtual void stopSearch() = 0;
    virtual void exportResults() = 0;
    virtual void restoreDefaultExtensions() = 0;
    virtual void addInternetTempFiles() = 0;
    virtual void addSingleFiles() = 0;
    virtual void addFolder() = 0;
    virtual void deleteSelected() = 0;
    virtual void importFileList() = 0;
    virtual void exportProcessedList() = 0;
    virtual void clearAll() = 0;
    virtual void sortResults() = 0;
};

} // namespace kel
