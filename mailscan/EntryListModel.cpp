#include "EntryListModel.h"

#include <algorithm>
#include <limits>

namespace kel {

namespace {
int clampedRows(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
}
} // namespace

EntryListModel::EntryListModel(const std::deque<std::string>& entries, QObject* parent)
    : QAbstractListModel(parent), m_entries(entries), m_rows(clampedRows(entries.size())) {}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows ||
        static_cast<std::size_t>(index.row()) >= m_entries.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return {};
    const std::string& entry = m_entries[static_cast<std::size_t>(index.row())];
    return QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
}

void EntryListModel::sync(std::uint64_t removedAtHead) {
    const int removed = static_cast<int>(std::min<std::uint64_t>(removedAtHead, m_rows));
    if (removed > 0) {
        beginRemoveRows({}, 0, removed - 1);
        m_rows -= removed;
        endRemoveRows();
    }
    const int rows = clampedRows(m_entries.size());
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        reload();
    }
}

void EntryListModel::reload() {
    beginResetModel();
    m_rows = clampedRows(m_entries.size());
    endResetModel();
}

} // namespace kel
