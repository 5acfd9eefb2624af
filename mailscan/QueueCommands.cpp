// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueueCommands.h"

#include "EntryListModel.h"
#include "WindowNotes.h"
#include "cache/WantedExtension.h"
#include "desktop/IoMessage.h"
#include "desktop/PathCheck.h"
#include "desktop/UniformListView.h"
#include "dialogs/DialogHost.h"
#include "dialogs/FileDialog.h"
#include "dialogs/PathText.h"
#include "dialogs/SelectionSplit.h"
#include "files/FileListFile.h"
#include "run/SearchSession.h"
#include "text/TextFile.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <absl/container/flat_hash_set.h>
#include <algorithm>

namespace kel {

namespace {
constexpr qint32 kOpenFlags = 0x80006;
// The queue entry that stands for the Internet cache files. It is queued like a path, so isQueued
// keeps it to one copy.
const std::string kMarker(kInternetCacheEntry);
} // namespace

QueueCommands::QueueCommands(Parts parts) : m_parts(std::move(parts)) {}

SearchState& QueueCommands::state() const {
    return m_parts.session().state();
}

bool QueueCommands::isQueued(const std::string& route) const {
    const auto& queue = state().queue;
    // This is a linear scan. Adding n paths to a queue of m entries costs about n times m
    // comparisons.
    return std::find(queue.begin(), queue.end(), route) != queue.end();
}

bool QueueCommands::isWantedFile(const std::string& path) const {
    // The extensions box is read at each call, so a path is judged by the list as it is typed now.
    return kel::hasWantedExtension(path, m_parts.extensionsEdit->text().toStdString());
}

void QueueCommands::rememberFolderOf(SearchState& state, const QString& path) {
    const std::string p = pathBytes(path);
    // Everything up to and including the last slash is kept, so "/home/a/b.txt" gives "/home/a/".
    // A path with no slash leaves lastFolder as it was.
    const auto slash = p.rfind('/');
    if (slash != std::string::npos)
        state.lastFolder = p.substr(0, slash + 1);
}

void QueueCommands::addInternetTempFiles() {
    // A second press finds the marker already queued and changes nothing, not even the model.
    if (isQueued(kMarker))
        return;
    state().queue.push_back(kMarker);
    m_parts.queueModel().sync();
}

void QueueCommands::addSingleFiles() {
    QString pattern = QStringLiteral("*.") + m_parts.extensionsEdit->text();
    // The filter pattern is built from the extensions box: "txt,eml" becomes "*.txt;*.eml".
    pattern.replace(QLatin1Char(','), QStringLiteral(";*."));
    FileDialogRequest request;
    request.owner = m_parts.owner;
    request.title = QStringLiteral("Kelvane");
    request.filter = QCoreApplication::translate("kel::QueueCommands", "All Acceptable Files") +
                     QLatin1Char('|') + pattern;
    request.initialFolder = pathText(state().lastFolder);
    request.fileMustExist = true;
    const auto chosen = m_parts.dialogs->openFiles(request);
    if (!chosen)
        return;
    const FileSelection selection =
        splitFileSelection(chosen->fileName, chosen->currentFolder, *m_parts.dialogs);
    // An empty selection returns before lastFolder or the queue change.
    if (selection.FileCount < 1)
        return;
    state().lastFolder = pathBytes(selection.FolderPath);
    for (const QString& path : selection.fullPaths()) {
        const std::string p = pathBytes(path);
        // Paths already queued, or whose extension is not in the box, are dropped without a
        // message.
        if (!isQueued(p) && isWantedFile(p))
            state().queue.push_back(p);
    }
    m_parts.queueModel().sync();
}

void QueueCommands::addFolder() {
    FolderDialogRequest request;
    request.owner = m_parts.owner;
    request.title =
        QCoreApplication::translate("kel::QueueCommands", "Add all files under the directory");
    request.initialFolder = pathText(state().lastFolder);
    const auto folder = m_parts.dialogs->chooseFolder(request);
    if (!folder || folder->isEmpty())
        return;
    std::string route = pathBytes(*folder);
    // Folder routes always end in '/', so "/mail" and "/mail/" are one entry for isQueued.
    if (!route.ends_with('/'))
        route += '/';
    if (isQueued(route))
        return;
    state().queue.push_back(route);
    m_parts.queueModel().sync();
}

void QueueCommands::deleteSelected() {
    UniformListView* list = m_parts.queueView;
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    std::vector<std::size_t> rows;
    // With one entry selected, that entry goes, even when the focus mark
    // has moved to another row (a row the user did not select is never removed).
    if (selected.size() == 1)
        rows.push_back(static_cast<std::size_t>(selected.front().row()));
    else if (state().queue.size() >= 2)
        for (const QModelIndex& index : selected)
            rows.push_back(static_cast<std::size_t>(index.row()));
    // No rows are collected when nothing is selected, or when several rows are selected but the
    // queue holds fewer than two entries.
    if (rows.empty())
        return;
    // Rows are erased from the highest down so that the lower indices stay valid. Rows {1,3} of
    // [a,b,c,d] remove d and then b, leaving [a,c]. The size check skips rows past the end.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    auto& queue = state().queue;
    for (std::size_t row : rows)
        if (row < queue.size())
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(row));
    m_parts.queueModel().reload();
}

void QueueCommands::importFileList() {
    m_parts.fileDialog->setOwner(m_parts.owner);
    m_parts.fileDialog->setDialogTitle(QStringLiteral("Kelvane"));
    m_parts.fileDialog->setInitDir(pathText(state().lastFolder));
    m_parts.fileDialog->setFilter(
        QCoreApplication::translate("kel::QueueCommands", "txtfile (*.txt)|*.txt"));
    m_parts.fileDialog->setFileName({});
    m_parts.fileDialog->setDefaultExt(QStringLiteral(".txt"));
    m_parts.fileDialog->setFlags(kOpenFlags);
    m_parts.fileDialog->setAction(1);
    // All the settings above must be made before setAction(1). A result below 1 ends the import
    // with nothing changed, not even lastFolder.
    if (lastFileDialogResult() < 1)
        return;
    const QString chosen = m_parts.fileDialog->fileName();
    rememberFolderOf(state(), chosen);
    IoStatus status;
    // On failure there are no lines, and status becomes the message shown.
    const auto lines = readFileList(pathBytes(chosen), &status);
    if (!lines) {
        m_parts.dialogs->inform(ioMessage(status));
        return;
    }
    SearchState& st = state();
    // The set gets each imported route, so a route repeated within the file also counts as a
    // duplicate.
    absl::flat_hash_set<std::string> queued(st.queue.begin(), st.queue.end());
    std::int64_t imported = 0, duplicates = 0, invalid = 0;
    for (std::string route : *lines) {
        // Lines of two characters or fewer are skipped without being counted.
        if (route.size() <= 2)
            continue;
        // Only absolute routes are taken; "mail/a.eml" counts as invalid.
        if (route.front() != '/') {
            ++invalid;
            continue;
        }
        // A route with no trailing slash that names no existing file is taken as a folder: "/mail"
        // becomes "/mail/". This happens before the duplicate check, so both spellings match.
        if (!route.ends_with('/') && !fileExists(route))
            route += '/';
        // Routes already processed count as duplicates, not just those in the queue.
        if (queued.contains(route) || st.processed.contains(route)) {
            ++duplicates;
            continue;
        }
        queued.insert(route);
        st.queue.push_back(std::move(route));
        ++imported;
    }
    m_parts.queueModel().sync();
    if (imported > 0 || duplicates > 0 || invalid > 0)
        m_parts.dialogs->inform(
            QCoreApplication::translate(
                "kel::QueueCommands",
                "File route imported: %1\n\r\n\rDuplicate file route: %2\n\rInvalid file route: "
                "%3\n\r\n\rPlease click 'RESUME' button to start searching.")
                .arg(imported)
                .arg(duplicates)
                .arg(invalid));
    else
        m_parts.dialogs->inform(
            QCoreApplication::translate("kel::QueueCommands", "No file route import."));
    // This fires whenever the queue is left non-empty, even if this list added nothing.
    if (!st.queue.empty())
        m_parts.queueFilled();
}

void QueueCommands::queuePaths(const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    auto& queue = state().queue;
    QStringList refused;
    for (const std::string& path : paths) {
        PathKind kind = PathKind::File;
        // An empty text means the path is accepted; kind then tells a folder from a file.
        if (QString why = whyNotQueueable(path, true, &kind); !why.isEmpty()) {
            refused << why;
        } else if (kind == PathKind::Folder) {
            const std::string route = path.ends_with('/') ? path : path + '/';
            if (!isQueued(route))
                queue.push_back(route);
        } else if (!isQueued(path) && isWantedFile(path)) {
            queue.push_back(path);
            // lastFolder follows the last file accepted; queued folders do not move it.
            state().lastFolder = path.substr(0, path.rfind('/') + 1);
        }
    }
    m_parts.queueModel().sync();
    // Refusals are gathered and shown in one box after the loop, once the model is synced.
    if (!refused.isEmpty())
        m_parts.dialogs->inform(notQueuedMessage(refused));
}

} // namespace kel
