// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultSourceTip.h"

#include "run/SessionGate.h"
#include "tables/SearchState.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace kel {

QString resultSourceText(const SearchState& state, int row) {
    // indexAt gives row -1 when the pointer is over no row, so no text is shown.
    if (row < 0)
        return {};
    // at() throws std::out_of_range for a row past the sources. A row with no source record gets
    // no text.
    const auto source = state.sources.at(static_cast<std::size_t>(row));
    if (!source)
        return {};
    const QString file = QString::fromUtf8(source->firstFile.data(),
                                           static_cast<qsizetype>(source->firstFile.size()));
    return QCoreApplication::translate("kel::ResultSourceTip", "First found in %1\nFound %2 times")
        .arg(file)
        .arg(source->count);
}

bool showResultSource(const QAbstractItemView* view, const SearchState& state, SessionGate& gate,
                      QHelpEvent* event) {
    const int row = view->indexAt(event->pos()).row();
    QString text;
    {
        // The gate is held only while the text is built. The tooltip is shown after the lock is
        // released.
        SessionGate::ReadLock lock(gate);
        text = resultSourceText(state, row);
    }
    // Hiding clears a tip left over from another row.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), text, view->viewport());
    return true;
}

} // namespace kel
