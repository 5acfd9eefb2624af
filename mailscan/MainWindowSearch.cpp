// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of a search: starting, locking, counters, the busy
// animation and the end of a run.
#include "BackgroundWork.h"
#include "BusyAnimation.h"
#include "EntryListModel.h"
#include "ImageControl.h"
#include "MainWindow.h"
#include "MenuUnderline.h"
#include "SearchDriver.h"
#include "ToolbarButton.h"
#include "WindowNotes.h"
#include "desktop/UniformListView.h"
#include "dialogs/DialogHost.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

namespace kel {

namespace {
QString timeText(SearchCounters::TimePoint t) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The queue buttons and the default-extensions arrow keep their normal face
// while disabled; the rest show their second one.
bool dimsWhileRunning(ToolbarCommand command) {
    const ToolbarEntry& entry = toolbarEntry(command);
    return entry.kind != ToolbarEntry::Kind::QueueButton &&
           command != ToolbarCommand::DefaultExtensions;
}
} // namespace

void MainWindow::syncOptionsToSession() {
    SearchOptions& options = m_session->state().options;
    options.extensions = m_extensionsEdit->text().toStdString();
    for (int i = 0; i < 4; ++i)
        options.filters[i] = m_filterEdits[i]->text().toStdString();
}

void MainWindow::startSearch() {
    if (m_driver->isActive())
        return;
    syncOptionsToSession();
    switch (m_session->start()) {
    case SearchSession::StartResult::NoExtensions:
        m_services.dialogs->inform(
            QStringLiteral("Specify at least one file extension type to start searching."));
        m_extensionsEdit->setFocus();
        return;
    case SearchSession::StartResult::EmptyQueue:
        m_services.dialogs->inform(QStringLiteral("Specify the directory to start with."));
        return;
    case SearchSession::StartResult::Started:
        break;
    }
    m_underline->stop();
    showCounters();
    showHint(QString::fromStdString(m_session->statusLine()));
    m_busy->start();
    lockWindow(true);
    m_driver->begin();
}

void MainWindow::searchEnded() {
    m_busy->stop();
    syncViews(true);
    showCounters();
    showHint(withUnreadableNote(QString::fromStdString(m_session->statusLine()),
                                m_session->counters().unreadable));
    if (m_quitting)
        return; // the quit saves next
    // Saved after every search, so a crash loses no more than the next one.
    // The window stays locked, STOP aside, until the state is on disk.
    lockForBackgroundWork();
    saveInBackground([this](const IoStatus& saved) { unlockAfterSave(saved); });
}

void MainWindow::unlockAfterSave(const IoStatus& saved) {
    if (m_quitting) {
        quitAfterSave(saved);
        return;
    }
    unlockWindow();
    if (!saved.ok)
        showHint(QString::fromStdString(saved.message));
}

void MainWindow::lockForBackgroundWork() {
    lockWindow(true);
    toolbarButton(ToolbarCommand::Stop)->setEnabled(false);
    toolbarButton(ToolbarCommand::Stop)->setFace(Face::Hot);
}

void MainWindow::writeInBackground(std::function<IoStatus()> write) {
    lockForBackgroundWork();
    m_background->run(std::move(write), [this](const IoStatus& written) {
        if (!written.ok)
            m_services.dialogs->inform(QString::fromStdString(written.message));
        backgroundWorkEnded();
    });
}

void MainWindow::backgroundWorkEnded() {
    if (m_quitting)
        saveInBackgroundAndQuit();
    else
        unlockWindow();
}

void MainWindow::unlockWindow() {
    lockWindow(false);
    setResumeState(m_session->canResume());
    m_underline->start();
    queuePaths(std::exchange(m_heldPaths, {}));
}

// While a search runs every toolbar button but STOP and the minimize mark
// is disabled, showing its second face (the queue buttons keep their
// normal one), and the option boxes are locked.
void MainWindow::lockWindow(bool running) {
    for (ToolbarButton* button : m_buttons) {
        if (button->command() == ToolbarCommand::Minimize)
            continue;
        button->setEnabled(!running);
        button->setFace(running && dimsWhileRunning(button->command()) ? Face::Hot : Face::Normal);
    }
    toolbarButton(ToolbarCommand::Stop)->setEnabled(running);
    toolbarButton(ToolbarCommand::Stop)->setFace(running ? Face::Normal : Face::Hot);
    for (QWidget* w :
         {static_cast<QWidget*>(m_logo), static_cast<QWidget*>(m_generalTab),
          static_cast<QWidget*>(m_filtersTab), static_cast<QWidget*>(m_extensionsEdit)})
        w->setEnabled(!running);
    for (int k = 0; k < 4; ++k) {
        m_filterIcons[k]->setEnabled(!running);
        m_filterEdits[k]->setEnabled(!running);
    }
}

void MainWindow::setResumeState(bool enabled) {
    toolbarButton(ToolbarCommand::Resume)->setEnabled(enabled);
    toolbarButton(ToolbarCommand::Resume)->setFace(enabled ? Face::Normal : Face::Hot);
}

// Applies what the run changed to the three views in one batch each, from
// one snapshot; the new rows are scrolled into view without selecting them,
// which would lay out every row.
void MainWindow::syncViews(bool scrollToNew) {
    const SearchSnapshot snap = m_driver->snapshot();
    m_models[1]->syncTo(snap.queue, snap.queuePops - m_syncedPops);
    m_syncedPops = snap.queuePops;
    const std::size_t sizes[3] = {snap.results, snap.queue, snap.processed};
    for (int i : {0, 2}) {
        const int before = m_models[i]->rowCount();
        m_models[i]->syncTo(sizes[i], 0);
        if (scrollToNew && m_models[i]->rowCount() > before)
            m_views[static_cast<std::size_t>(i)]->scrollToBottom();
    }
    showCounters(snap.counters);
    if (m_driver->isActive())
        showHint(QString::fromStdString(snap.statusLine));
}

void MainWindow::showCounters() {
    showCounters(m_driver->snapshot().counters);
}

void MainWindow::showCounters(const SearchCounters& c) {
    if (!c.shown) {
        for (QLabel* label : m_counterLabels)
            label->clear();
        return;
    }
    const std::int64_t numbers[6] = {c.total, c.processed,  c.queued,
                                     c.found, c.duplicates, c.filtered};
    for (int i = 0; i < 6; ++i)
        m_counterLabels[i]->setText(QString::number(numbers[i]));
    counterLabel(Counter::Started)->setText(timeText(c.started));
    counterLabel(Counter::LastChange)->setText(timeText(c.lastChange));
    counterLabel(Counter::Elapsed)->setText(QString::fromStdString(c.elapsed));
}

void MainWindow::showElapsed() {
    m_driver->updateElapsed();
    counterLabel(Counter::Elapsed)
        ->setText(QString::fromStdString(m_driver->snapshot().counters.elapsed));
}

} // namespace kel
