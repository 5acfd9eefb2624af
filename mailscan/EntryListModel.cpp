#include "EntryListModel.h"

#include "search/SessionGate.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace kel {

namespace {
int clampedRows(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
}

// Bytes that hold the first n characters of UTF-8 text.
std::size_t bytesOfChars(const std::string& text, std::size_t n) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == n)
            return i;
    }
    return text.size();
}
} // namespace

EntryListModel::EntryListModel(const std::deque<std::string>& entries, SessionGate* gate,
                               QObject* parent)
    : QAbstractListModel(parent), m_entries(entries), m_gate(gate),
      m_rows(clampedRows(entries.size())) {}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QString EntryListModel::shownText(const std::string& entry) {
    const std::size_t bytes = bytesOfChars(entry, kShownChars);
    QString text = QString::fromUtf8(entry.data(), static_cast<qsizetype>(bytes));
    if (bytes < entry.size())
        text += QChar(0x2026);
    return text;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return {};
    std::optional<SessionGate::ReadLock> lock;
    if (m_gate != nullptr)
        lock.emplace(*m_gate);
    if (static_cast<std::size_t>(index.row()) >= m_entries.size())
        return {};
    return shownText(m_entries[static_cast<std::size_t>(index.row())]);
}

void EntryListModel::sync(std::uint64_t removedAtHead) {
    syncTo(m_entries.size(), removedAtHead);
}

void EntryListModel::syncTo(std::size_t size, std::uint64_t removedAtHead) {
    const int removed = static_cast<int>(std::min<std::uint64_t>(removedAtHead, m_rows));
    if (removed > 0) {
        beginRemoveRows({}, 0, removed - 1);
        m_rows -= removed;
        endRemoveRows();
    }
    const int rows = clampedRows(size);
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
