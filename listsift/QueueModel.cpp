// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueueModel.h"

#include "dialogs/PathText.h"

namespace kel {

QueueModel::QueueModel(QObject* parent) : QAbstractListModel(parent) {}

int QueueModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant QueueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= m_entries.size())
        return {};
    // All three roles give the same text, built by shownPath from the stored path.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return {};
    const std::string& path = at(index.row());
    return shownPath(path);
}

void QueueModel::apply(const QueueChange& change) {
    switch (change.kind) {
    // As in the plain-list edit, paths already shown and repeats within the change are skipped.
    // The rest arrive in a single insert signal.
    case QueueChange::Kind::Add: {
        std::vector<std::string> added;
        std::unordered_set<std::string> seen;
        for (const std::string& path : change.paths)
            if (!contains(path) && seen.insert(path).second)
                added.push_back(path);
        append(added);
        break;
    }
    case QueueChange::Kind::Remove:
        removeRowsWhere({change.paths.begin(), change.paths.end()});
        break;
    case QueueChange::Kind::Clear:
        // Clearing an empty model sends no signals, since beginRemoveRows would be given the range
        // 0 to -1.
        if (m_entries.empty())
            break;
        beginRemoveRows({}, 0, int(m_entries.size()) - 1);
        m_entries.clear();
        m_present.clear();
        endRemoveRows();
        break;
    }
}

void QueueModel::syncTo(std::vector<std::string> entries) {
    // For example, with the model at [a, b, c] and new entries [b, c, d], a is removed. [b, c] is
    // then a prefix of the new list, so only d is appended. With new entries [c, b] instead, the
    // kept [b, c] is no prefix and the model is reset.
    const std::unordered_set<std::string> wanted(entries.begin(), entries.end());
    std::unordered_set<std::string> gone;
    for (const std::string& path : m_entries)
        if (!wanted.contains(path))
            gone.insert(path);
    removeRowsWhere(gone);

    // What stays keeps its order, so it must be where the new list begins.
    const bool prefix = m_entries.size() <= entries.size() &&
                        std::equal(m_entries.begin(), m_entries.end(), entries.begin());
    if (!prefix) {
        beginResetModel();
        m_entries = std::move(entries);
        m_present = wanted;
        endResetModel();
        return;
    }
    append({entries.begin() + std::ptrdiff_t(m_entries.size()), entries.end()});
}

void QueueModel::removeRowsWhere(const std::unordered_set<std::string>& gone) {
    if (gone.empty())
        return;
    // From the end, one signal per run of neighbouring rows.
    int last = int(m_entries.size()) - 1;
    while (last >= 0) {
        if (!gone.contains(m_entries[std::size_t(last)])) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && gone.contains(m_entries[std::size_t(first - 1)]))
            --first;
        beginRemoveRows({}, first, last);
        for (int row = first; row <= last; ++row)
            m_present.erase(m_entries[std::size_t(row)]);
        m_entries.erase(m_entries.begin() + first, m_entries.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
}

void QueueModel::append(const std::vector<std::string>& paths) {
    // No insert signal is sent for an empty batch. Paths are appended as given, and m_present is
    // updated alongside m_entries.
    if (paths.empty())
        return;
    const int first = int(m_entries.size());
    beginInsertRows({}, first, first + int(paths.size()) - 1);
    for (const std::string& path : paths) {
        m_entries.push_back(path);
        m_present.insert(path);
    }
    endInsertRows();
}

} // namespace kel
