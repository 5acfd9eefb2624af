// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/UniformListView.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <limits>

namespace kel {

UniformListView::UniformListView(QWidget* parent) : QAbstractItemView(parent) {
    // The single column always spans the viewport width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the list instead of walking its rows.
    setTabKeyNavigation(false);
    // The scroll bar counts rows, not pixels: value v puts row v at the top, and topPixel turns
    // that into pixels. Because of this the bar's range stays within an int even for huge lists.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The row height is fitted before any layout, so m_rowHeight is not left at its initial 1.
    fitRowHeight();
}

int UniformListView::rows() const {
    return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

int UniformListView::rowsPerPage() const {
    // A 100 px viewport with 18 px rows gives 5. The floor of 1 keeps page steps from being zero
    // when the viewport is shorter than one row.
    return std::max(1, viewport()->height() / m_rowHeight);
}

qint64 UniformListView::topPixel() const {
    const QScrollBar* bar = verticalScrollBar();
    // The height is held in qint64 because rows times height can pass an int's range; 200 million
    // rows of 20 px is 4e9 pixels.
    const qint64 listHeight = qint64(rows()) * m_rowHeight;
    const qint64 lastPage = std::max<qint64>(0, listHeight - viewport()->height());
    // Example: 10 rows of 20 px in a 90 px viewport give a list height of 200 and lastPage 110,
    // with a bar maximum of 6. Value 6 would give 120 and overshoot, so 110 is returned and the
    // last row's bottom meets the edge.
    if (bar->value() >= bar->maximum())
        return lastPage;
    return std::min(qint64(bar->value()) * m_rowHeight, lastPage);
}

int UniformListView::verticalOffset() const {
    // The base class expects an int, so the offset of a list taller than an int's range is capped.
    return int(std::min<qint64>(topPixel(), std::numeric_limits<int>::max()));
}

int UniformListView::rowAtY(qint64 y) const {
    if (y < 0)
        return -1;
    // With topPixel at 110, y = 35 gives 145 / 20 = row 7. Any y below the last row gives -1.
    const qint64 row = (topPixel() + y) / m_rowHeight;
    return row < rows() ? int(row) : -1;
}

QRect UniformListView::visualRect(const QModelIndex& index) const {
    // Only indexes in column 0 directly under the root have a place in this view.
    if (!index.isValid() || index.column() != 0 || index.parent() != rootIndex())
        return {};
    // y is measured from the viewport's top edge, so rows above the view get a negative y.
    const qint64 y = qint64(index.row()) * m_rowHeight - topPixel();
    // Far rows of a list taller than an int's range stay at its edge.
    constexpr qint64 kFar = std::numeric_limits<int>::max() / 2;
    // kFar is half of the int maximum, so y plus the row height still fits in an int after
    // clamping.
    return {0, int(std::clamp(y, -kFar, kFar)), viewport()->width(), m_rowHeight};
}

QModelIndex UniformListView::indexAt(const QPoint& point) const {
    // An x outside the viewport gives no index, even when a row lies at that y.
    if (point.x() < 0 || point.x() >= viewport()->width())
        return {};
    const int row = rowAtY(point.y());
    return row >= 0 ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

void UniformListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid())
        return;
    QScrollBar* bar = verticalScrollBar();
    const int row = index.row();
    const int page = rowsPerPage();
    // This is the row whose top is at or above the viewport's top.
    const int first = int(topPixel() / m_rowHeight);
    switch (hint) {
    case PositionAtTop:
        bar->setValue(row);
        break;
    case PositionAtBottom:
        // With row 20 and a page of 5, the value is 16, showing rows 16 to 20 with row 20 at the
        // bottom. The bar clamps any value outside its range.
        bar->setValue(row - page + 1);
        break;
    case PositionAtCenter:
        bar->setValue(row - page / 2);
        break;
    case EnsureVisible:
        // The view moves only when the row lies outside first to first + page - 1, and then by the
        // least amount that shows it.
        if (row < first)
            bar->setValue(row);
        else if (row >= first + page)
            bar->setValue(row - page + 1);
        break;
    }
    viewport()->update();
}

QModelIndex UniformListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int count = rows();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    // -1 stands for no current row.
    const int row = current.isValid() ? current.row() : -1;
    int to = row;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        to = row < 0 ? 0 : row - 1;
        break;
    case MoveDown:
    case MoveNext:
        to = row + 1;
        break;
    case MovePageUp:
        to = row - rowsPerPage();
        break;
    case MovePageDown:
        // With no current row, page down lands on the last row of the first page, for example row
        // 4 with 5 rows per page.
        to = row < 0 ? rowsPerPage() - 1 : row + rowsPerPage();
        break;
    case MoveHome:
        to = 0;
        break;
    case MoveEnd:
        to = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        // The list has one column, so left and right keep the current index.
        return current;
    }
    // Clamping keeps every target in range; page up from row 2 with 5 rows per page gives -3,
    // which becomes row 0.
    return model()->index(std::clamp(to, 0, count - 1), 0, rootIndex());
}

void UniformListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
    // A rubber band dragged upward arrives with a negative height.
    const QRect area = rect.normalized();
    const int count = rows();
    if (count == 0)
        return;
    const qint64 top = topPixel();
    // A band reaching past the last row is clamped, so it selects up to the last row.
    const int first = int(std::clamp<qint64>((top + area.top()) / m_rowHeight, 0, count - 1));
    const int last = int(std::clamp<qint64>((top + area.bottom()) / m_rowHeight, 0, count - 1));
    // Rows are uniform, so any band covers one contiguous range from first to last.
    const QItemSelection selection(model()->index(first, 0, rootIndex()),
                                   model()->index(last, 0, rootIndex()));
    selectionModel()->select(selection, flags);
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        const QRect top = visualRect(model()->index(range.top(), 0, rootIndex()));
        const QRect bottom = visualRect(model()->index(range.bottom(), 0, rootIndex()));
        // Each range becomes one rectangle from its top row to its bottom row, cut to the
        // viewport. Off-screen ends sit at the kFar edges that visualRect clamps them to.
        region += QRect(top.topLeft(), bottom.bottomRight()).intersected(shown);
    }
    return region;
}

void UniformListView::updateGeometries() {
    QScrollBar* bar = verticalScrollBar();
    const int page = rowsPerPage();
    bar->setSingleStep(1);
    // The page step equals the whole rows visible, so clicking the bar's track moves one
    // screenful.
    bar->setPageStep(page);
    // Whole rows that do not fit, plus one when the last page shows part
    // of a row: at the end the last row sits at the bottom edge.
    const qint64 listHeight = qint64(rows()) * m_rowHeight;
    // With 10 rows of 20 px and a 90 px viewport, page is 4 and hidden is 6, giving a range of 0
    // to 6.
    const int hidden = listHeight > viewport()->height() ? rows() - page : 0;
    bar->setRange(0, std::max(0, hidden));
    QAbstractItemView::updateGeometries();
}

void UniformListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int count = rows();
    if (count == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const qint64 top = topPixel();
    const QRect area = event->rect();
    // Only rows meeting the event's rect are painted. With top at 110 and a rect of y 0 to 89,
    // that is rows 110/20 = 5 through 199/20 = 9.
    const int first = int(std::max<qint64>(0, (top + area.top()) / m_rowHeight));
    const int last = int(std::min<qint64>(count - 1, (top + area.bottom()) / m_rowHeight));
    const QModelIndex current = currentIndex();
    // The focus frame is drawn only while the widget has focus and a current row exists.
    const bool focused = hasFocus() && currentIndex().isValid();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        QStyleOptionViewItem item = option;
        item.rect = visualRect(index);
        if (selectionModel() != nullptr && selectionModel()->isSelected(index))
            item.state |= QStyle::State_Selected;
        if (focused && index == current)
            item.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, item, index);
    }
}

void UniformListView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    // A new viewport height changes the rows per page and therefore the bar's range.
    updateGeometries();
}

void UniformListView::changeEvent(QEvent* event) {
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // A new font or style changes the row height, which moves every row and changes the scroll
        // range.
        fitRowHeight();
        updateGeometries();
        viewport()->update();
    }
}

// Repaints what is shown of the range: the base class measures every row
// of it, all of a list of millions when a model says "everything changed".
void UniformListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                  const QList<int>&) {
    const QRect top = visualRect(topLeft);
    const QRect bottom = visualRect(bottomRight);
    // visualRect gives an empty rect for an index outside this view, and then the whole viewport
    // is repainted.
    if (top.isValid() && bottom.isValid())
        viewport()->update(
            QRect(top.topLeft(), bottom.bottomRight()).intersected(viewport()->rect()));
    else
        viewport()->update();
}

void UniformListView::rowsInserted(const QModelIndex& parent, int first, int last) {
    QAbstractItemView::rowsInserted(parent, first, last);
    // Appended rows only extend the scroll range; no per-row layout is done.
    updateGeometries();
    viewport()->update();
}

void UniformListView::rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
    QAbstractItemView::rowsAboutToBeRemoved(parent, first, last);
    // Removed rows shift the rows below them up, so the whole viewport is repainted.
    viewport()->update();
}

void UniformListView::fitRowHeight() {
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this);
    // The row height is the font's line height plus the focus frame margin above and below. It is
    // at least 1, so the divisions by m_rowHeight never divide by zero.
    m_rowHeight = std::max(1, fontMetrics().height() + 2 * margin);
}

} // namespace kel
