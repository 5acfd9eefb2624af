// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/FolderListing.h"

#include <QAbstractListModel>
#include <QStringList>
#include <string>
#include <vector>

namespace kel {

// One folder's entries as a file dialog lists them: folders first, then the
// files that match the name patterns, each group in caseless name order.
// Names that start with "." are left out. Rows keep their names' bytes.
class FolderModel final : public QAbstractListModel {
public:
    explicit FolderModel(QObject* parent = nullptr);

    // Lists the folder; false, with the rows left as they were, when it
    // cannot be read at all. error() tells a listing cut short.
    bool setFolder(const std::string& folder);
    const std::string& folder() const { return m_folder; }
    int error() const { return m_error; }
    // Shell patterns ("*.txt", "*.[tT][xX][tT]"); none lists every file.
    void setPatterns(const QStringList& patterns);
    void setFoldersOnly(bool only);

    const FolderEntry& entry(int row) const { return m_rows.at(std::size_t(row)).entry; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row {
        FolderEntry entry;
        QString shown;
    };
    bool wanted(const FolderEntry& entry) const;
    void rebuild();

    std::string m_folder;
    int m_error = 0;
    std::vector<FolderEntry> m_all;
    std::vector<std::string> m_patterns;
    bool m_foldersOnly = false;
    std::vector<Row> m_rows;
};

} // namespace kel
