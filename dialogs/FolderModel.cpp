// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FolderModel.h"

#include "dialogs/NameOnlyIconProvider.h"
#include "dialogs/PathText.h"

#include <algorithm>
#include <fnmatch.h>

namespace kel {

FolderModel::FolderModel(QObject* parent) : QAbstractListModel(parent) {}

// A folder is refused only when it failed and gave no entries at all; a partial listing is taken,
// and its errno is kept for error().
bool FolderModel::setFolder(const std::string& folder) {
    FolderListing listing = listFolder(folder);
    if (listing.error != 0 && listing.entries.empty())
        return false; // the listing shown stays
    m_folder = folder;
    m_error = listing.error;
    m_all = std::move(listing.entries);
    rebuild();
    return true;
}

// Patterns are turned into the same byte form as the listed names, so fnmatch compares bytes with
// bytes.
void FolderModel::setPatterns(const QStringList& patterns) {
    m_patterns.clear();
    for (const QString& pattern : patterns)
        m_patterns.push_back(pathBytes(pattern));
    rebuild();
}

void FolderModel::setFoldersOnly(bool only) {
    m_foldersOnly = only;
    rebuild();
}

// The checks run in order: hidden names go even when they are folders, other folders pass
// regardless of patterns, files are dropped in folders-only mode, then pass when there are no
// patterns or any one matches.
bool FolderModel::wanted(const FolderEntry& entry) const {
    if (entry.name.starts_with('.'))
        return false;
    if (entry.isFolder)
        return true;
    if (m_foldersOnly)
        return false;
    if (m_patterns.empty())
        return true;
    return std::any_of(m_patterns.begin(), m_patterns.end(), [&](const std::string& pattern) {
        return ::fnmatch(pattern.c_str(), entry.name.c_str(), 0) == 0;
    });
}

// Each setter ends here, so m_rows always reflects m_all under the current patterns and mode; the
// reset bracket tells views to drop every old row.
void FolderModel::rebuild() {
    beginResetModel();
    m_rows.clear();
    for (const FolderEntry& entry : m_all)
        if (wanted(entry))
            m_rows.push_back({entry, shownPath(entry.name)});
    // Folders come before files; within a group the shown text is compared without case, and ties
    // such as "a" and "A", or two names whose odd bytes both show as a replacement mark, fall back
    // to the raw bytes.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        if (a.entry.isFolder != b.entry.isFolder)
            return a.entry.isFolder;
        const int order = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.entry.name < b.entry.name;
    });
    endResetModel();
}

int FolderModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FolderModel::data(const QModelIndex& index, int role) const {
    // Invalid indexes and rows past the end give an empty QVariant.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    if (role == Qt::DisplayRole)
        return row.shown;
    // The icon depends only on the entry's kind and comes from the shared provider, so showing a
    // row never opens the entry.
    if (role == Qt::DecorationRole)
        return NameOnlyIconProvider::shared().icon(row.entry.isFolder ? QFileIconProvider::Folder
                                                                      : QFileIconProvider::File);
    return {};
}

} // namespace kel
