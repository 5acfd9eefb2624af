#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <deque>
#include <string>

namespace kel {

// A list view's window onto one of the engine's lists. The engine changes
// the list; sync() then tells the view in one batch what happened at the
// head and at the tail since the last sync.
class EntryListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit EntryListModel(const std::deque<std::string>& entries, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // removedAtHead entries were taken from the front since the last sync;
    // everything beyond what is left of the old rows was appended.
    void sync(std::uint64_t removedAtHead = 0);
    // Anything else changed (sorted, cleared, edited): start over.
    void reload();

private:
    const std::deque<std::string>& m_entries;
    int m_rows = 0;
};

} // namespace kel
