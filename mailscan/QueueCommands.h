// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QWidget;

namespace kel {

class DialogHost;
class EntryListModel;
class FileDialog;
class SearchSession;
class UniformListView;
struct SearchState;

// The commands that build and keep the file queue: the Internet files
// marker, single files, a folder, deleting entries, importing a list, and
// paths handed over without a dialog (arguments, drops, later starts).
class QueueCommands {
public:
    // What the commands work on, all owned by the window.
    struct Parts {
        QWidget* owner = nullptr; // of the dialogs
        DialogHost* dialogs = nullptr;
        FileDialog* fileDialog = nullptr;
        QLineEdit* extensionsEdit = nullptr;
        UniformListView* queueView = nullptr;
        // The window replaces its session and the queue's model when it
        // takes a new state, so these are looked up at each command.
        std::function<SearchSession&()> session;
        std::function<EntryListModel&()> queueModel;
        // An imported list left entries in the queue.
        std::function<void()> queueFilled;
    };

    explicit QueueCommands(Parts parts);

    void addInternetTempFiles();
    void addSingleFiles();
    void addFolder();
    void deleteSelected();
    void importFileList();
    // Queues them as ADD A DIRECTORY and ADD SINGLE FILES would, and tells
    // in one box why the others were not.
    void queuePaths(const std::vector<std::string>& paths);

    // The folder of a file the user chose becomes the one dialogs start in.
    static void rememberFolderOf(SearchState& state, const QString& path);

private:
    SearchState& state() const;
    bool isQueued(const std::string& route) const;
    bool isWantedFile(const std::string& path) const;

    Parts m_parts;
};

} // namespace kel
