// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemView>

namespace kel {

// A one-column list whose rows all have the font's height. It keeps nothing
// per row: appending rows, scrolling and painting cost what is shown, not
// what the list holds, so lists of millions of entries stay smooth (a
// QListView lays out every row again at each insert; a QTableView's row
// header keeps 16 bytes for each row and copies them as it grows).
class UniformListView : public QAbstractItemView {
    Q_OBJECT

public:
    explicit UniformListView(QWidget* parent = nullptr);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = {}) override;
    void rowsInserted(const QModelIndex& parent, int first, int last) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) override;

private:
    int rows() const;
    // Rows that fit whole in the viewport, at least one.
    int rowsPerPage() const;
    // Pixels from the list's top to the viewport's top: the top row at the
    // scroll bar's value, except at its end, where the last row sits at the
    // bottom edge.
    qint64 topPixel() const;
    int rowAtY(qint64 y) const;
    void fitRowHeight();

    int m_rowHeight = 1;
};

} // namespace kel
