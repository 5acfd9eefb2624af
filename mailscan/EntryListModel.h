// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/ShownPrefix.h"

#include <QAbstractListModel>
#include <QHash>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace kel {

class IndexedList;
class SessionGate;

// A list view's window onto one of the engine's lists. The engine changes
// the list; sync() then tells the view in one batch what happened at the
// head and at the tail since the last sync. Rows are read on demand, under
// the gate when the list may be changing on another thread.
class EntryListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // Characters of an entry that the list shows; the rest is elided.
    static constexpr qsizetype kShownChars = static_cast<qsizetype>(kel::kShownChars);

    explicit EntryListModel(const std::deque<std::string>& entries, SessionGate* gate = nullptr,
                            QObject* parent = nullptr);
    // A list with an index, which finds an entry's first row at once.
    explicit EntryListModel(const IndexedList& list, SessionGate* gate = nullptr,
                            QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // removedAtHead entries were taken from the front since the last sync;
    // everything beyond what is left of the old rows was appended.
    void sync(std::uint64_t removedAtHead = 0);
    // The same, with the list's size as read under the gate.
    void syncTo(std::size_t size, std::uint64_t removedAtHead);
    // Anything else changed (sorted, cleared, edited): start over.
    void reload();

    // The first row that holds the same entry as row, compared whole; while
    // the run holds the list longer than a row may wait, row itself.
    int firstRowAlike(int row) const;

    // The text a row shows for an entry: long ones end in an ellipsis.
    static QString shownText(std::string_view entry);

private:
    QString readRow(int row) const;
    void forgetShownRows();
    std::size_t entryCount() const;
    std::string_view entryAt(std::size_t row) const;

    // One of the two.
    const std::deque<std::string>* m_entries = nullptr;
    const IndexedList* m_indexed = nullptr;
    SessionGate* m_gate;
    int m_rows = 0;
    // Rows as last read, shown while the run holds the list longer than the
    // window may wait; a row not read yet is repainted at the next sync.
    mutable QHash<int, QString> m_shownRows;
    mutable bool m_missedRead = false;
};

} // namespace kel
