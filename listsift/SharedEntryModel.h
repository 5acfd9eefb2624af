// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/EntryList.h"

#include <QAbstractListModel>
#include <memory>

namespace kel {

// A list view's window onto one of the engines' append-only lists, read in
// place while a worker appends to it. Batches say how far the list has
// grown; each one becomes a single model signal.
class SharedEntryModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Decoding { Text, FileName };

    explicit SharedEntryModel(Decoding decoding, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The list holds at least size entries. A list other than the one shown
    // replaces it; one that was forgotten is ignored.
    void show(const std::shared_ptr<const EntryList>& list, std::size_t size);
    // Empty now; entries appended to the same list later still come in.
    void clear();
    // Empty now, and the list shown is never shown again.
    void forget();

    bool empty() const { return m_rows == 0; }
    std::shared_ptr<const EntryList> list() const { return m_list; }
    // The first entry of the list that is shown.
    std::size_t base() const { return m_base; }
    std::size_t shown() const { return m_rows; }
    std::string_view entry(std::size_t row) const { return (*m_list)[m_base + row]; }

private:
    bool isForgotten(const std::shared_ptr<const EntryList>& list) const;

    Decoding m_decoding;
    std::shared_ptr<const EntryList> m_list;
    std::weak_ptr<const EntryList> m_forgotten;
    std::size_t m_base = 0;
    std::size_t m_rows = 0;
};

} // namespace kel
