// SPDX-License-Identifier: GPL-3.0-or-later
// Appends rows to a list view in batches, as a run does, and reports what
// each batch costs the UI thread (the insert, scrolling to the end and the
// paint) as the list grows: QListView with uniform item sizes against
// UniformListView. One line per report point: view, rows, ms for the batch.
//
//   list_append_bench [--rows N] [--batch N] [--view list|uniform|both]
#include "desktop/UniformListView.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <cstdio>
#include <memory>

namespace {

// Rows are made up on demand, like the windows' models over the engine's lists.
class CountingModel : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_rows;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || index.row() >= m_rows)
            return {};
        return QStringLiteral("u%1@d%2.zz").arg(index.row()).arg(index.row() % 1009);
    }
    void append(int count) {
        beginInsertRows({}, m_rows, m_rows + count - 1);
        m_rows += count;
        endInsertRows();
    }

private:
    int m_rows = 0;
};

std::unique_ptr<QAbstractItemView> makeView(const QString& kind) {
    if (kind == QStringLiteral("list")) {
        auto view = std::make_unique<QListView>();
        view->setUniformItemSizes(true);
        return view;
    }
    return std::make_unique<kel::UniformListView>();
}

void run(const QString& kind, int totalRows, int batch) {
    CountingModel model;
    auto view = makeView(kind);
    view->setModel(&model);
    view->resize(364, 128);
    view->show();
    QApplication::processEvents();
    double worst = 0;
    for (int rows = batch; rows <= totalRows; rows += batch) {
        QElapsedTimer clock;
        clock.start();
        model.append(batch);
        view->scrollToBottom();
        view->viewport()->repaint();
        QApplication::processEvents();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        if (rows % (totalRows / 10) == 0 || rows == batch)
            std::printf("%s\t%d\t%.2f\n", qPrintable(kind), rows, ms);
    }
    std::printf("%s\tworst\t%.2f\n", qPrintable(kind), worst);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    auto option = [&](const QString& name, const QString& fallback) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    const int rows = option(QStringLiteral("--rows"), QStringLiteral("3000000")).toInt();
    const int batch = option(QStringLiteral("--batch"), QStringLiteral("100000")).toInt();
    const QString which = option(QStringLiteral("--view"), QStringLiteral("both"));
    for (const QString& kind : {QStringLiteral("list"), QStringLiteral("uniform")})
        if (which == QStringLiteral("both") || which == kind)
            run(kind, rows, batch);
    return 0;
}
