// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryListModel.h"

#include "run/SessionGate.h"
#include "tables/IndexedList.h"
#include "tables/SearchState.h"
#include "text/ShownPrefix.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

namespace kel {

namespace {
// How long a row waits for a list that the run is changing; after one miss
// the rows of the same paint do not wait at all.
constexpr auto kReadPatience = std::chrono::milliseconds(10);
// Rows kept as last shown: a few screens' worth.
constexpr qsizetype kShownRowsKept = 2048;

// Qt counts rows as int, so any larger size is capped. For example, 3,000,000,000 entries show as
// 2,147,483,647 rows.
int clampedRows(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
}

} // namespace

// The row count is fixed at construction time. After that, only sync, syncTo and reload change it,
// so entries added later appear only after a sync.
EntryListModel::EntryListModel(const std::deque<std::string>& entries, SessionGate* gate,
                               QObject* parent)
    : QAbstractListModel(parent), m_entries(&entries), m_gate(gate),
      m_rows(clampedRows(entries.size())) {}

EntryListModel::EntryListModel(const IndexedList& list, SessionGate* gate, QObject* parent)
    : QAbstractListModel(parent), m_indexed(&list), m_gate(gate), m_rows(clampedRows(list.size())) {
}

// Exactly one of the two pointers is set, by whichever constructor built the model, and the
// indexed list is used whenever it is present.
std::size_t EntryListModel::entryCount() const {
    return m_indexed != nullptr ? m_indexed->size() : m_entries->size();
}

std::string_view EntryListModel::entryAt(std::size_t row) const {
    return m_indexed != nullptr ? (*m_indexed)[row] : std::string_view((*m_entries)[row]);
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QString EntryListModel::shownText(std::string_view entry) {
    // The queue and the settings file keep the marker as it is; only the
    // list shows it in the window's language.
    if (entry == kInternetCacheEntry)
        return tr("<< INTERNET TEMP FILES >>");
    // shownPrefixBytes returns how many bytes of the entry to keep. When that is fewer than the
    // whole entry, U+2026 (a horizontal ellipsis) marks the cut.
    const std::size_t bytes = shownPrefixBytes(entry);
    QString text = QString::fromUtf8(entry.data(), static_cast<qsizetype>(bytes));
    if (bytes < entry.size())
        text += QChar(0x2026);
    return text;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    // Rows beyond m_rows stay empty even if the list has already grown, until the next sync
    // announces them.
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    // The display, tooltip and accessible-text roles all return the same text.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return {};
    if (m_gate == nullptr)
        return readRow(index.row());
    // Once one read has missed, m_missedRead stays set until syncTo clears it. Until then every
    // row only tries the lock and does not wait, so a single paint never stalls for 10 ms per row.
    const SessionGate::TimedReadLock lock(*m_gate, m_missedRead ? std::chrono::milliseconds(0)
                                                                : kReadPatience);
    if (!lock.owns()) {
        m_missedRead = true;
        // A row that was never read comes back as an empty QString, because that is QHash's
        // default value.
        return m_shownRows.value(index.row());
    }
    QString text = readRow(index.row());
    // The cache is emptied all at once when it reaches 2048 rows, which keeps its size bounded
    // without tracking which rows are oldest.
    if (m_shownRows.size() >= kShownRowsKept)
        m_shownRows.clear();
    m_shownRows.insert(index.row(), text);
    return text;
}

int EntryListModel::firstRowAlike(int row) const {
    if (row <= 0)
        return row;
    // When a gate is present, the lock is held until the function returns, so the lookups below
    // read a list that cannot change under them.
    std::optional<SessionGate::TimedReadLock> lock;
    if (m_gate != nullptr) {
        lock.emplace(*m_gate, kReadPatience);
        if (!lock->owns())
            return row;
    }
    if (static_cast<std::size_t>(row) >= entryCount())
        return row;
    const std::string_view entry = entryAt(static_cast<std::size_t>(row));
    if (m_indexed != nullptr)
        return static_cast<int>(m_indexed->firstPositionOf(entry).value_or(std::size_t(row)));
    // A plain list is scanned linearly over the rows before row. For example, with entries a, b, a
    // and row 2, the scan finds a at 0. If nothing matches, find returns end, which gives row
    // itself.
    const auto end = m_entries->begin() + row;
    return static_cast<int>(std::find(m_entries->begin(), end, entry) - m_entries->begin());
}

QString EntryListModel::readRow(int row) const {
    if (static_cast<std::size_t>(row) >= entryCount())
        return {};
    return shownText(entryAt(static_cast<std::size_t>(row)));
}

void EntryListModel::forgetShownRows() {
    m_shownRows.clear();
}

void EntryListModel::sync(std::uint64_t removedAtHead) {
    syncTo(entryCount(), removedAtHead);
}

void EntryListModel::syncTo(std::size_t size, std::uint64_t removedAtHead) {
    // The removal count is capped at the current row count. For example, removedAtHead 5 with 3
    // rows removes all 3.
    const int removed = static_cast<int>(std::min<std::uint64_t>(removedAtHead, m_rows));
    if (removed > 0) {
        // Head removals shift every row number, so the cached texts no longer belong to their rows
        // and are dropped.
        forgetShownRows();
        beginRemoveRows({}, 0, removed - 1);
        m_rows -= removed;
        endRemoveRows();
    }
    const int rows = clampedRows(size);
    // Growth is reported as rows inserted at the tail. Shrinking further than the head removals
    // explain cannot be described this way, so the model resets.
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        reload();
    }
    // After a missed read, every row is announced as changed, so stale or empty cached texts are
    // read again.
    if (m_missedRead && m_rows > 0) {
        m_missedRead = false;
        emit dataChanged(index(0), index(m_rows - 1));
    }
}

void EntryListModel::reload() {
    // The reset also empties the cache. m_missedRead is left as it is.
    beginResetModel();
    forgetShownRows();
    m_rows = clampedRows(entryCount());
    endResetModel();
}

} // namespace kel
