// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedEntryModel.h"

#include "dialogs/PathText.h"
#include "text/ShownPrefix.h"

#include <algorithm>
#include <limits>

namespace kel {

namespace {
// Qt counts rows in int, so the count reported is capped at the largest int, while m_rows itself
// may grow past it.
constexpr std::size_t kMaxRows = std::numeric_limits<int>::max();
} // namespace

SharedEntryModel::SharedEntryModel(Decoding decoding, QObject* parent)
    : QAbstractListModel(parent), m_decoding(decoding) {}

int SharedEntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(std::min(m_rows, kMaxRows));
}

QVariant SharedEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= m_rows)
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return {};
    const std::string_view text = entry(std::size_t(index.row()));
    // shownPrefixBytes decides how many bytes of the entry are shown. A cut entry gets a trailing
    // ellipsis. File names go through shownPath; text is read as UTF-8.
    const std::size_t shown = shownPrefixBytes(text);
    QString row = m_decoding == Decoding::FileName
                      ? shownPath(text.substr(0, shown))
                      : QString::fromUtf8(text.data(), qsizetype(shown));
    if (shown < text.size())
        row += QChar(0x2026);
    return row;
}

void SharedEntryModel::show(const std::shared_ptr<const EntryList>& list, std::size_t size) {
    // A null list or a forgotten one is ignored. A different list resets the model with base 0.
    // For the same list, rows are counted from the base and only growth inserts. For example, base
    // 10 with 5 rows and size 20 gives 10 rows, inserting rows 5 to 9.
    if (!list || isForgotten(list))
        return;
    if (list != m_list) {
        beginResetModel();
        m_list = list;
        m_base = 0;
        m_rows = size;
        endResetModel();
        return;
    }
    const std::size_t rows = size > m_base ? size - m_base : 0;
    if (rows <= m_rows || m_rows >= kMaxRows)
        return;
    beginInsertRows({}, int(m_rows), int(std::min(rows, kMaxRows) - 1));
    m_rows = rows;
    endInsertRows();
}

void SharedEntryModel::clear() {
    beginResetModel();
    // The base moves past everything shown and everything the list holds now. For example, a list
    // of 30 with base 10 and 15 rows gives base 30, so later batches show only entries appended
    // after this.
    if (m_list)
        m_base = std::max(m_list->size(), m_base + m_rows);
    m_rows = 0;
    endResetModel();
}

void SharedEntryModel::forget() {
    beginResetModel();
    // Only a weak reference is kept, so forgetting does not keep the list alive.
    if (m_list)
        m_forgotten = m_list;
    m_list.reset();
    m_base = 0;
    m_rows = 0;
    endResetModel();
}

bool SharedEntryModel::isForgotten(const std::shared_ptr<const EntryList>& list) const {
    // Ordering by owner in both directions finds the same control block. Once that list is freed,
    // no list counts as forgotten.
    return !m_forgotten.owner_before(list) && !list.owner_before(m_forgotten) &&
           !m_forgotten.expired();
}

} // namespace kel
