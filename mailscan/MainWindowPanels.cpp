// SPDX-License-Identifier: GPL-3.0-or-later
// Hover hints, the option tabs, the list scroll buttons and the two
// animation timers.
#include "EntryListModel.h"
#include "ImageControl.h"
#include "MainWindow.h"
#include "ResultSourceTip.h"
#include "SearchDriver.h"
#include "ToolbarButton.h"
#include "WindowNotes.h"
#include "desktop/UniformListView.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace kel {

namespace {

// One hint per filter slot, in the order of m_filterEdits and m_filterIcons; marked for
// translation in the window's context and translated by tr when shown.
const char* const kFilterHints[4] = {
    QT_TRANSLATE_NOOP("kel::MainWindow",
                      "Only keep emails with these domains. e.g. 's1.com,s2.com'"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Remove emails with these domains. e.g. 's1.com,s2.com'"),
    QT_TRANSLATE_NOOP("kel::MainWindow",
                      "Only keep emails with these names. e.g. 'sales,webmaster'"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Remove emails with these names. e.g. 'spam,subscribe'"),
};

} // namespace

void MainWindow::showHint(const QString& text) {
    m_statusLine->setText(text);
}

// Finds the widget under the mouse by comparing pointers; a widget that matches nothing leaves the
// previous hint on the status line.
void MainWindow::hintFor(QObject* watched) {
    // The rows shown: during a run the lists change on the run's thread.
    const auto count = [this](View list) {
        // The number comes from the view's model, so it matches the rows on screen, which can
        // trail the session's lists during a run.
        return QString::number(view(list)->model()->rowCount());
    };
    if (watched == m_logo)
        showHint(tagline());
    else if (watched == m_generalTab)
        showHint(tr("General search options."));
    else if (watched == m_filtersTab)
        showHint(tr("Result filter settings."));
    else if (watched == m_extensionsIcon || watched == m_extensionsEdit)
        showHint(tr(
            "Separate file extension types with a comma (e.g. txt,html,htm,asp,php,mht,xml,eml)"));
    else if (watched == m_queueIcon || watched == queueView()->viewport())
        showHint(tr("The number of files in queue is %1").arg(count(View::Queue)));
    else if (watched == resultsView()->viewport())
        showHint(tr("Amount of found emails is %1").arg(count(View::Results)));
    else if (watched == processedView()->viewport())
        showHint(
            withUnreadableNote(tr("Amount of processed files is %1").arg(count(View::Processed)),
                               m_driver->snapshot().counters.unreadable));
    else if (watched == m_knownTopLevelDomainsBox)
        showHint(tr("Drop addresses whose top-level domain is unknown, such as "
                    "logo@2x.png or x@y.z."));
    // Checked after the chain above; each of the four slots has an edit box and an icon, and both
    // show the same hint.
    for (int k = 0; k < 4; ++k)
        if (watched == m_filterEdits[k] || watched == m_filterIcons[k])
            showHint(tr(kFilterHints[k]));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Every mouse move over a watched widget refreshes the hint, and the event still goes through
    // the checks below.
    if (event->type() == QEvent::MouseMove)
        hintFor(watched);
    // A tooltip over the results area shows where the row's address was found; the driver gate is
    // passed so that lookup can read state that a run may be changing. The returned value decides
    // whether the event is consumed.
    if (event->type() == QEvent::ToolTip && watched == resultsView()->viewport())
        return showResultSource(resultsView(), m_session->state(), m_driver->gate(),
                                static_cast<QHelpEvent*>(event));
    // A press with only the right button held on the results area is always consumed; the menu
    // opens only while Export is enabled, so a locked window ignores the click.
    if (event->type() == QEvent::MouseButtonPress && watched == resultsView()->viewport() &&
        static_cast<QMouseEvent*>(event)->buttons() == Qt::RightButton) {
        if (toolbarButton(ToolbarCommand::Export)->isEnabled())
            m_resultsMenu->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    // Every other event goes on to the base class filter.
    return QWidget::eventFilter(watched, event);
}

} // namespace kel
