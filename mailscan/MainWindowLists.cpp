// SPDX-License-Identifier: GPL-3.0-or-later
// The commands over the lists beside the queue: export the processed files,
// clear everything, sort the results.
#include "BackgroundWork.h"
#include "EntryListModel.h"
#include "MainWindow.h"
#include "SearchControl.h"
#include "SearchDriver.h"
#include "ToolbarButton.h"
#include "dialogs/DialogHost.h"
#include "dialogs/PathText.h"
#include "files/FileListFile.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <mutex>

namespace kel {

// Refuses with a notice when no file has been processed, so an empty list is never written;
// otherwise it asks for a target named like KelFiles.txt and writes the list on the background
// worker.
void MainWindow::exportProcessedList() {
    if (m_session->state().processed.empty()) {
        m_services.dialogs->inform(tr("No Exportable Files."));
        return;
    }
    QString path;
    if (!chooseSaveFile(QStringLiteral("KelFiles.txt"), path))
        return;
    // The path is turned into bytes now, on the UI thread, but the processed list is read from the
    // session only when the job runs.
    writeInBackground([this, target = pathBytes(path)] {
        return writeFileList(target, m_session->state().processed);
    });
}

void MainWindow::clearAll() {
    const SearchState& st = m_session->state();
    // There is something to clear when any filter box has text, any of the three lists has
    // entries, or the total-files counter still shows a number; only then is the user asked.
    const bool filters = std::any_of(m_filterEdits.begin(), m_filterEdits.end(),
                                     [](const QLineEdit* box) { return !box->text().isEmpty(); });
    const bool anything = filters || !st.queue.empty() || !st.results.empty() ||
                          !st.processed.empty() ||
                          !counterLabel(Counter::TotalFiles)->text().isEmpty();
    if (!anything)
        return;
    if (!m_services.dialogs->ask(tr("Results will be cleared. Are you sure to continue?")))
        return;
    // The extensions box is copied into the session first, so the fresh state keeps the box's
    // current text rather than an older value.
    m_search->syncOptionsToSession();
    SearchState cleared = SearchState::initial();
    cleared.options.extensions = m_session->state().options.extensions;
    cleared.lastFolder = m_session->state().lastFolder;
    // adoptState returns the session being replaced; dropInBackground takes it, and its completion
    // calls backgroundWorkEnded, which unlocks the window or goes on with a pending quit.
    std::shared_ptr<SearchSession> replaced = adoptState(std::move(cleared));
    m_search->setResumeState(false);
    dropInBackground(std::move(replaced), [this] { backgroundWorkEnded(); });
}

void MainWindow::sortResults() {
    if (m_session->state().results.empty())
        return;
    // STOP is locked too; the sort holds the driver gate so the results view never reads a
    // half-sorted list, and the job's status is ignored because it always reports success.
    m_search->lockForBackgroundWork();
    m_background->run(
        [this] {
            // The results view reads rows under the gate meanwhile.
            const std::lock_guard lock(m_driver->gate());
            m_session->state().sortResults();
            return IoStatus::success();
        },
        [this](const IoStatus&) {
            m_models[0]->reload();
            backgroundWorkEnded();
        });
}

} // namespace kel
