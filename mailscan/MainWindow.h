// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindowServices.h"
#include "ToolbarEntry.h"
#include "run/SearchSession.h"
#include "scan/ResultFilters.h"
#include "text/IoStatus.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QKeySequence;
class QLabel;
class QMenu;
class QLineEdit;
class QTimer;

namespace kel {

class BackgroundWork;
class BusyAnimation;
class FileDialog;
class EntryListModel;
class ImageControl;
class ListScrollButtons;
class MenuUnderline;
class QueueCommands;
class SearchControl;
class SearchDriver;
class ToolbarButton;
class UniformListView;
class WindowPreferences;

// Kelvane's main window: the toolbar, the queue and the two result lists,
// the option boxes, the counters and the status line, over one search
// session of the engine.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    // The three lists, in the order the search fills them.
    enum class View { Results, Queue, Processed };
    enum class Counter {
        TotalFiles,
        ProcessedFiles,
        QueuedFiles,
        EmailsFound,
        DuplicateFinds,
        FilteredOut,
        Started,
        LastChange,
        Elapsed,
    };
    static constexpr int kCounters = 9;

    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow();

    ToolbarButton* toolbarButton(ToolbarCommand command) const {
        return m_buttons.at(indexOf(command));
    }
    UniformListView* resultsView() const { return view(View::Results); }
    UniformListView* queueView() const { return view(View::Queue); }
    UniformListView* processedView() const { return view(View::Processed); }
    QLabel* counterLabel(Counter counter) const {
        return m_counterLabels.at(static_cast<std::size_t>(counter));
    }
    QLabel* statusLine() const { return m_statusLine; }
    QLineEdit* extensionsEdit() const { return m_extensionsEdit; }
    QLineEdit* filterEdit(ResultFilters::Index filter) const { return m_filterEdits.at(filter); }
    QCheckBox* knownTopLevelDomainsBox() const { return m_knownTopLevelDomainsBox; }

    SearchSession& session() { return *m_session; }
    // A search runs, or the state it left is being saved, or an export or
    // sort is under way.
    bool isBusy() const;
    // A search runs (the save after it aside).
    bool isRunning() const;
    MenuUnderline& menuUnderline() { return *m_underline; }
    ListScrollButtons& scrollButtons() { return *m_scrollButtons; }

    // Runs what the toolbar button of that command runs.
    void runCommand(ToolbarCommand command);
    // The key that runs the command while its button is enabled; shown in
    // the button's tooltip.
    static QKeySequence shortcut(ToolbarCommand command);
    // Asks "Are you sure to quit?" and, on OK, stops a search, saves the
    // settings off the window's thread and then emits quitConfirmed and
    // closes. Returns whether the quit is under way.
    bool confirmQuit();

    // The toolbar's commands beside the queue's (MainWindowToolbar.cpp,
    // MainWindowLists.cpp).
    void minimizeWindow();
    void requestQuit();
    void showTagline();
    void openContactPage();
    void openWebsite();
    void openHelp();
    void showAbout();
    void startNewSearch();
    void startSearch();
    void stopSearch();
    void exportResults();
    enum class ExportFormat { Text, Csv };
    void exportResultsAs(ExportFormat format);
    // The found list's right-click menu: the export, or the export as CSV.
    QMenu* resultsMenu() const { return m_resultsMenu; }
    void restoreDefaultExtensions();
    void exportProcessedList();
    void clearAll();
    void sortResults();

    static QString tagline();

    // Paths handed to the window (arguments, drops, a later start), queued as
    // ADD A DIRECTORY and ADD SINGLE FILES queue them; held while a search
    // runs (MainWindowIntake.cpp).
    void queuePaths(const std::vector<std::string>& paths);
    // Saves the state, asking nothing; while no search runs.
    IoStatus saveState();
    // Stops a search, saves the state and leaves without the quit question:
    // the session ends or the program was told to terminate.
    void saveAndQuitWithoutAsking();

signals:
    void quitConfirmed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UniformListView* view(View which) const { return m_views.at(static_cast<std::size_t>(which)); }

    // Building the window (MainWindowLayout.cpp).
    void buildToolbar();
    void buildLists();
    void buildOptions();
    void buildCounters();
    void buildImages();
    // MainWindowPreferences.cpp.
    void buildPreferences();

    void loadSettings();
    // The quit the user confirmed: saves off the window's thread.
    void saveInBackgroundAndQuit();
    void saveInBackground(std::function<void(const IoStatus&)> then);
    // Millions of entries take a while to free: done on a thread, with
    // the window locked meanwhile; then `then`.
    void dropInBackground(std::shared_ptr<void> dropped, std::function<void()> then);
    // Writes a file the user chose, on the background thread, and tells a
    // failure when it is done.
    void writeInBackground(std::function<IoStatus()> write);
    void backgroundWorkEnded();
    void quitAfterSave(const IoStatus& saved);
    std::unique_ptr<SearchSession> adoptState(SearchState state);
    void bindModels();

    // Toolbar (MainWindowToolbar.cpp).
    void toolbarHovered(ToolbarCommand command);
    void bindToolbar();
    void openVendorLink(const QString& address);
    // Whether the key is a command's shortcut; runs it when its button is enabled.
    bool runShortcut(QKeyEvent* event);
    bool chooseSaveFile(const QString& defaultName, QString& chosen);

    void buildSearchControl();

    // Panels, hints and animation (MainWindowPanels.cpp).
    void showHint(const QString& text);
    void hintFor(QObject* watched);

    MainWindowServices m_services;
    std::unique_ptr<SearchSession> m_session;
    std::unique_ptr<SearchDriver> m_driver;
    std::unique_ptr<FileDialog> m_fileDialog;
    std::unique_ptr<QueueCommands> m_queue;
    std::unique_ptr<SearchControl> m_search;
    std::array<std::function<void()>, kToolbarButtons> m_actions;
    std::array<std::unique_ptr<EntryListModel>, 3> m_models;

    std::array<ToolbarButton*, kToolbarButtons> m_buttons{};
    std::array<UniformListView*, 3> m_views{};
    std::array<QLabel*, kCounters> m_counterLabels{};
    QLabel* m_statusLine = nullptr;
    QMenu* m_resultsMenu = nullptr;
    QLineEdit* m_extensionsEdit = nullptr;
    std::array<QLineEdit*, 4> m_filterEdits{};
    QCheckBox* m_knownTopLevelDomainsBox = nullptr;
    std::unique_ptr<WindowPreferences> m_preferences;
    QWidget* m_filtersPanel = nullptr;
    ImageControl* m_queueIcon = nullptr;
    ImageControl* m_logo = nullptr;
    ImageControl* m_generalTab = nullptr;
    ImageControl* m_filtersTab = nullptr;
    ImageControl* m_extensionsIcon = nullptr;
    ImageControl* m_dragHandle = nullptr;
    std::array<ImageControl*, 4> m_filterIcons{};
    BusyAnimation* m_busy = nullptr;
    MenuUnderline* m_underline = nullptr;
    ListScrollButtons* m_scrollButtons = nullptr;
    std::unique_ptr<BackgroundWork> m_background;
    bool m_quitting = false;
    bool m_saved = false;
    std::vector<std::string> m_heldPaths; // handed over during a search
};

} // namespace kel
