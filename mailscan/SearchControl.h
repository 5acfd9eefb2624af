// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ToolbarEntry.h"
#include "run/SearchSession.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace kel {

class BusyAnimation;
class DialogHost;
class EntryListModel;
class ImageControl;
class MenuUnderline;
class SearchDriver;
class SearchSession;
class ToolbarButton;
class UniformListView;
struct IoStatus;
struct SearchCounters;
struct SearchSnapshot;

// The window's side of a search: starting it, locking the window while it
// runs, the counters and the lists as it goes, its end and the save after it.
class SearchControl {
public:
    static constexpr int kCounters = 9;

    // What the search drives, all owned by the window.
    struct Parts {
        DialogHost* dialogs = nullptr;
        QLineEdit* extensionsEdit = nullptr;
        std::array<QLineEdit*, 4> filterEdits{};
        std::array<ImageControl*, 4> filterIcons{};
        // Locked with the option boxes while a search runs.
        std::array<QWidget*, 5> optionControls{};
        std::array<ToolbarButton*, kToolbarButtons> buttons{};
        std::array<UniformListView*, 3> views{};
        std::array<QLabel*, kCounters> counterLabels{};
        BusyAnimation* busy = nullptr;
        MenuUnderline* underline = nullptr;
        // The window replaces the session, the driver and the models when it
        // takes a new state, so these are looked up at each use.
        std::function<SearchSession&()> session;
        std::function<SearchDriver&()> driver;
        std::function<EntryListModel&(int list)> model;
        std::function<void(const QString&)> showHint;
        // Saves the state off the window's thread, then calls back.
        std::function<void(std::function<void(const IoStatus&)>)> saveInBackground;
        // The user quits: the save after the run is the quit's.
        std::function<bool()> quitting;
        std::function<void(const IoStatus&)> quitAfterSave;
        // The window is unlocked again.
        std::function<void()> unlocked;
        // Drops addresses whose top-level domain is unknown.
        QCheckBox* knownTopLevelDomainsBox = nullptr;
        // Where the run says what it is doing.
        QLabel* statusLine = nullptr;
    };

    explicit SearchControl(Parts parts);

    void start();
    // The driver's run has ended.
    void ended();
    void syncOptionsToSession();
    // Export and sort: locked as during a search while the work runs.
    void lockForBackgroundWork();
    void unlock();
    void setResumeState(bool enabled);
    void syncViews(bool scrollToNew);
    void showCounters();
    void showElapsed();
    // A new session: its queue's removals so far are already shown.
    void sessionAdopted();

private:
    void lock(bool running);
    void unlockAfterSave(const IoStatus& saved);
    void showCounters(const SearchCounters& counters);
    QString runningStatus(const SearchSnapshot& snap) const;
    QString statusText(const SearchSession::Status& status) const;
    QString fitted(const QString& rest, const QString& entry) const;
    ToolbarButton* button(ToolbarCommand command) const;
    QLabel* counterLabel(int counter) const;

    Parts m_parts;
    std::uint64_t m_syncedPops = 0;
};

} // namespace kel
