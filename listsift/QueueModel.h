// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QueueChange.h"

#include <QAbstractListModel>
#include <string>
#include <unordered_set>
#include <vector>

namespace kel {

// The filter window's queue as its list shows it: unique paths in the order
// they were added. Edits of the window apply at once; while a run works the
// engine's queue, syncTo() brings in what the run took from its head.
class QueueModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit QueueModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    bool contains(const std::string& path) const { return m_present.contains(path); }
    const std::string& at(int row) const { return m_entries[std::size_t(row)]; }
    const std::vector<std::string>& entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }

    void apply(const QueueChange& change);
    // Becomes entries with as few model signals as the difference allows:
    // rows that are gone are removed, new ones appended.
    void syncTo(std::vector<std::string> entries);

private:
    void removeRowsWhere(const std::unordered_set<std::string>& gone);
    void append(const std::vector<std::string>& paths);

    std::vector<std::string> m_entries;
    std::unordered_set<std::string> m_present;
};

} // namespace kel
