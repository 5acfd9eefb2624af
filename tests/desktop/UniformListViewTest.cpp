// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/UniformListView.h"

#include <QAbstractListModel>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

using namespace kel;

namespace {

QStringList numbered(int first, int count) {
    QStringList rows;
    for (int i = first; i < first + count; ++i)
        rows << QStringLiteral("row %1").arg(i);
    return rows;
}

void append(QStringListModel& model, int count) {
    const int at = model.rowCount();
    model.insertRows(at, count);
    const QStringList texts = numbered(at, count);
    for (int i = 0; i < count; ++i)
        model.setData(model.index(at + i, 0), texts[i]);
}

// Rows made up on demand: a list longer in pixels than an int can count.
class CountingModel : public QAbstractListModel {
public:
    explicit CountingModel(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_rows;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("row %1").arg(index.row()))
                                       : QVariant();
    }

private:
    int m_rows;
};

} // namespace

class UniformListViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(m_window.get());
        m_view = new UniformListView(m_window.get());
        m_next = new QLineEdit(m_window.get());
        column->addWidget(m_view);
        column->addWidget(m_next);
        m_model.setStringList(numbered(0, 50));
        m_view->setModel(&m_model);
        m_window->resize(300, 200);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    // Every row has one height, at least the font's, and follows the font.
    void rowsShareOneHeightFromTheFont_data() {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("small") << 8;
        QTest::newRow("window text") << 11;
        QTest::newRow("large") << 24;
    }
    void rowsShareOneHeightFromTheFont() {
        QFETCH(int, pointSize);
        QFont font = m_view->font();
        font.setPointSize(pointSize);
        m_view->setFont(font);
        const int height = m_view->visualRect(m_model.index(0, 0)).height();
        QVERIFY(height >= QFontMetrics(font).height());
        for (int row : {1, 7, 49}) {
            const QRect rect = m_view->visualRect(m_model.index(row, 0));
            QCOMPARE(rect.height(), height);
            QCOMPARE(rect.top(), row * height);
        }
    }

    // The whole width is the one column: a row's text starts at the left
    // edge and a click anywhere on the row picks it.
    void oneColumnFillsTheWidth() {
        const QRect first = m_view->visualRect(m_model.index(0, 0));
        QCOMPARE(first.left(), 0);
        QCOMPARE(first.width(), m_view->viewport()->width());
        QCOMPARE(m_view->indexAt(QPoint(m_view->viewport()->width() - 2, first.center().y())),
                 m_model.index(0, 0));
    }

    // Batches appended at the end, then scrolled to: the last row shows at
    // the bottom and the rows above keep their places.
    void appendedRowsScrollIntoView() {
        for (int batch = 0; batch < 5; ++batch) {
            append(m_model, 1000);
            m_view->scrollToBottom();
            QApplication::processEvents();
            const QPoint bottom(4, m_view->viewport()->height() - 2);
            QCOMPARE(m_view->indexAt(bottom).row(), m_model.rowCount() - 1);
        }
        m_view->scrollToTop();
        QCOMPARE(m_view->indexAt(QPoint(4, 2)).data().toString(), QStringLiteral("row 0"));
    }

    // Up and Down walk the rows; Tab leaves the list for the next control.
    void keysWalkTheRowsAndTabLeaves() {
        m_view->setFocus();
        m_view->setCurrentIndex(m_model.index(3, 0));
        QTest::keyClick(m_view, Qt::Key_Down);
        QCOMPARE(m_view->currentIndex().row(), 4);
        QTest::keyClick(m_view, Qt::Key_Up);
        QTest::keyClick(m_view, Qt::Key_Up);
        QCOMPARE(m_view->currentIndex().row(), 2);
        QTest::keyClick(m_view, Qt::Key_Tab);
        QTRY_VERIFY(m_next->hasFocus());
    }

    // A click selects the row under it; with extended selection a shift
    // click selects the rows between.
    void clicksSelectWholeRows() {
        m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        const auto centre = [&](int row) {
            return m_view->visualRect(m_model.index(row, 0)).center();
        };
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centre(1));
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(3));
        QList<int> rows;
        for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, (QList<int>{1, 2, 3}));
    }

    // 200 million rows: the end, the middle and a click there are where
    // they belong, though the list is taller than an int's pixel range.
    void aListTallerThanAnIntScrollsToItsEnd() {
        CountingModel huge(200'000'000);
        m_view->setModel(&huge);
        m_view->scrollToBottom();
        const int bottom = m_view->viewport()->height() - 2;
        QCOMPARE(m_view->indexAt(QPoint(4, bottom)).row(), huge.rowCount() - 1);
        const QModelIndex middle = huge.index(123'456'789, 0);
        m_view->scrollTo(middle, QAbstractItemView::PositionAtTop);
        QCOMPARE(m_view->visualRect(middle).top(), 0);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {},
                          m_view->visualRect(middle).center());
        QCOMPARE(m_view->currentIndex(), middle);
        QTest::keyClick(m_view, Qt::Key_End);
        QCOMPARE(m_view->currentIndex().row(), huge.rowCount() - 1);
        m_view->setModel(&m_model);
    }

private:
    std::unique_ptr<QWidget> m_window;
    UniformListView* m_view = nullptr;
    QLineEdit* m_next = nullptr;
    QStringListModel m_model;
};

QTEST_MAIN(UniformListViewTest)
#include "UniformListViewTest.moc"
