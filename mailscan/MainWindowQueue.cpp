// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that build and keep the file queue and the lists beside it.
#include "BackgroundWork.h"
#include "EntryListModel.h"
#include "MainWindow.h"
#include "SearchDriver.h"
#include "ToolbarButton.h"
#include "cache/WantedExtension.h"
#include "desktop/UniformListView.h"
#include "dialogs/DialogHost.h"
#include "dialogs/FileDialog.h"
#include "dialogs/PathText.h"
#include "dialogs/SelectionSplit.h"
#include "files/FileListFile.h"
#include "text/TextFile.h"

#include <QLabel>
#include <QLineEdit>
#include <absl/container/flat_hash_set.h>
#include <algorithm>
#include <mutex>

namespace kel {

namespace {
constexpr qint32 kOpenFlags = 0x80006;
// The queue entry standing for the internet temporary files; it is queued as it is, not as a file
// or folder path.
const std::string kMarker(kInternetCacheEntry);
} // namespace

// A linear scan, so each call costs the queue's length; importFileList uses a hash set instead for
// bulk adds.
bool MainWindow::isQueued(const std::string& route) const {
    const auto& queue = m_session->state().queue;
    return std::find(queue.begin(), queue.end(), route) != queue.end();
}

// Reads the extensions box at each call, so added files are checked against the current text even
// before it is copied into the session.
bool MainWindow::isWantedFile(const std::string& path) const {
    return kel::hasWantedExtension(path, m_extensionsEdit->text().toStdString());
}

void MainWindow::addInternetTempFiles() {
    // The marker is queued at most once.
    if (isQueued(kMarker))
        return;
    m_session->state().queue.push_back(kMarker);
    m_models[1]->sync();
}

void MainWindow::addSingleFiles() {
    // Builds the dialog pattern from the extensions box: "txt,html" becomes "*.txt;*.html".
    QString pattern = QStringLiteral("*.") + m_extensionsEdit->text();
    pattern.replace(QLatin1Char(','), QStringLiteral(";*."));
    FileDialogRequest request;
    request.owner = this;
    request.title = QStringLiteral("Kelvane");
    request.filter = QStringLiteral("All Acceptable Files|") + pattern;
    request.initialFolder = pathText(m_session->state().lastFolder);
    request.fileMustExist = true;
    const auto chosen = m_services.dialogs->openFiles(request);
    if (!chosen)
        return;
    const FileSelection selection =
        splitFileSelection(chosen->fileName, chosen->currentFolder, *m_services.dialogs);
    // An empty selection leaves both the last folder and the queue unchanged.
    if (selection.FileCount < 1)
        return;
    // The last folder moves even when every chosen file is then skipped as already queued or of an
    // unwanted extension.
    m_session->state().lastFolder = pathBytes(selection.FolderPath);
    for (const QString& path : selection.fullPaths()) {
        const std::string p = pathBytes(path);
        // Each path is checked for both duplicates and extension one by one, so the same file
        // chosen again is not queued twice.
        if (!isQueued(p) && isWantedFile(p))
            m_session->state().queue.push_back(p);
    }
    m_models[1]->sync();
}

void MainWindow::addFolder() {
    FolderDialogRequest request;
    request.owner = this;
    request.title = QStringLiteral("Add all files under the directory");
    request.initialFolder = pathText(m_session->state().lastFolder);
    const auto folder = m_services.dialogs->chooseFolder(request);
    // A cancelled dialog or an empty folder name queues nothing.
    if (!folder || folder->isEmpty())
        return;
    std::string route = pathBytes(*folder);
    // Folders are queued with a trailing slash: "/home/a" becomes "/home/a/", so picking the same
    // folder again matches in isQueued.
    if (!route.ends_with('/'))
        route += '/';
    if (isQueued(route))
        return;
    m_session->state().queue.push_back(route);
    m_models[1]->sync();
}

void MainWindow::deleteSelected() {
    UniformListView* list = queueView();
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    std::vector<std::size_t> rows;
    // With one entry selected, that entry goes, even when the focus mark
    // has moved to another row (a row the user did not select is never removed).
    if (selected.size() == 1)
        rows.push_back(static_cast<std::size_t>(selected.front().row()));
    else if (m_session->state().queue.size() >= 2)
        for (const QModelIndex& index : selected)
            rows.push_back(static_cast<std::size_t>(index.row()));
    // With several rows selected, nothing is removed unless the queue holds at least two entries.
    if (rows.empty())
        return;
    // Rows are erased from the highest down so an erase does not shift the rows still to go: rows
    // {1, 3} erase 3, then 1. Rows past the queue's end are skipped.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    auto& queue = m_session->state().queue;
    for (std::size_t row : rows)
        if (row < queue.size())
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(row));
    // Rows may leave from the middle, so the model is reloaded rather than synced.
    m_models[1]->reload();
}

void MainWindow::importFileList() {
    // The dialog is set up field by field; after setAction(1), a lastFileDialogResult below 1
    // means no file was picked.
    m_fileDialog->setOwner(this);
    m_fileDialog->setDialogTitle(QStringLiteral("Kelvane"));
    m_fileDialog->setInitDir(pathText(m_session->state().lastFolder));
    m_fileDialog->setFilter(QStringLiteral("txtfile (*.txt)|*.txt"));
    m_fileDialog->setFileName({});
    m_fileDialog->setDefaultExt(QStringLiteral(".txt"));
    m_fileDialog->setFlags(kOpenFlags);
    m_fileDialog->setAction(1);
    if (lastFileDialogResult() < 1)
        return;
    const QString chosen = m_fileDialog->fileName();
    // The folder is remembered before reading, so it is kept even when the list cannot be read.
    rememberFolderOf(chosen);
    IoStatus status;
    const auto lines = readFileList(pathBytes(chosen), &status);
    // On a read failure the status message is shown and the queue stays as it was.
    if (!lines) {
        m_services.dialogs->inform(QString::fromStdString(status.message));
        return;
    }
    SearchState& st = m_session->state();
    // Seeded with the queue, so each line's duplicate check is quick and repeats within the file
    // itself are caught too.
    absl::flat_hash_set<std::string> queued(st.queue.begin(), st.queue.end());
    std::int64_t imported = 0, duplicates = 0, invalid = 0;
    for (std::string route : *lines) {
        // Lines of two characters or fewer are skipped without being counted.
        if (route.size() <= 2)
            continue;
        // Only absolute routes are accepted; any other line counts as invalid.
        if (route.front() != '/') {
            ++invalid;
            continue;
        }
        // A route without a trailing slash that is not an existing file is taken as a folder:
        // "/data/mail" becomes "/data/mail/".
        if (!route.ends_with('/') && !fileExists(route))
            route += '/';
        // Routes already queued, imported earlier in this file or already processed count as
        // duplicates.
        if (queued.contains(route) || st.processed.contains(route)) {
            ++duplicates;
            continue;
        }
        queued.insert(route);
        st.queue.push_back(std::move(route));
        ++imported;
    }
    m_models[1]->sync();
    if (imported > 0 || duplicates > 0 || invalid > 0)
        m_services.dialogs->inform(
            QStringLiteral(
                "File route imported: %1\n\r\n\rDuplicate file route: %2\n\rInvalid file route: "
                "%3\n\r\n\rPlease click 'RESUME' button to start searching.")
                .arg(imported)
                .arg(duplicates)
                .arg(invalid));
    else
        m_services.dialogs->inform(QStringLiteral("No file route import."));
    // RESUME is enabled whenever the queue has entries after the import, including entries queued
    // before it.
    if (!st.queue.empty())
        setResumeState(true);
}

void MainWindow::exportProcessedList() {
    if (m_session->state().processed.empty()) {
        m_services.dialogs->inform(QStringLiteral("No Exportable Files."));
        return;
    }
    QString path;
    if (!chooseSaveFile(QStringLiteral("KelFiles.txt"), path))
        return;
    writeInBackground([this, target = pathBytes(path)] {
        return writeFileList(target, m_session->state().processed);
    });
}

void MainWindow::clearAll() {
    const SearchState& st = m_session->state();
    const bool filters = std::any_of(m_filterEdits.begin(), m_filterEdits.end(),
                                     [](const QLineEdit* box) { return !box->text().isEmpty(); });
    const bool anything = filters || !st.queue.empty() || !st.results.empty() ||
                          !st.processed.empty() ||
                          !counterLabel(Counter::TotalFiles)->text().isEmpty();
    if (!anything)
        return;
    if (!m_services.dialogs->ask(
            QStringLiteral("Results will be cleared. Are you sure to continue?")))
        return;
    // Copies the boxes into the session first, so the extensions carried into the fresh state are
    // the box's current text.
    syncOptionsToSession();
    SearchState cleared = SearchState::initial();
    cleared.options.extensions = m_session->state().options.extensions;
    cleared.lastFolder = m_session->state().lastFolder;
    std::shared_ptr<SearchSession> replaced = adoptState(std::move(cleared));
    // The fresh queue is empty, so RESUME is turned off until something is queued.
    setResumeState(false);
    dropInBackground(std::move(replaced), [this] { backgroundWorkEnded(); });
}

void MainWindow::sortResults() {
    if (m_session->state().results.empty())
        return;
    // STOP is locked as well; the sort holds the driver gate so the results view never reads a
    // half-sorted list, and the job's status is ignored since it always succeeds.
    lockForBackgroundWork();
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
