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

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace kel {

namespace {

const char* const kFilterHints[4] = {
    "Only keep emails with these domains. e.g. 's1.com,s2.com'",
    "Remove emails with these domains. e.g. 's1.com,s2.com'",
    "Only keep emails with these names. e.g. 'sales,webmaster'",
    "Remove emails with these names. e.g. 'spam,subscribe'",
};

// Which list each scroll button moves, and which way.
constexpr MainWindow::View kScrollList[6] = {
    MainWindow::View::Queue,     MainWindow::View::Queue,   MainWindow::View::Processed,
    MainWindow::View::Processed, MainWindow::View::Results, MainWindow::View::Results};
constexpr int kUnderlineTop = 870;

} // namespace

void MainWindow::showHint(const QString& text) {
    m_statusLine->setText(text);
}

void MainWindow::hintFor(QObject* watched) {
    // The rows shown: during a run the lists change on the run's thread.
    const auto count = [this](View list) {
        return QString::number(view(list)->model()->rowCount());
    };
    if (watched == m_logo)
        showHint(tagline());
    else if (watched == m_generalTab)
        showHint(QStringLiteral("General search options."));
    else if (watched == m_filtersTab)
        showHint(QStringLiteral("Result filter settings."));
    else if (watched == m_extensionsIcon || watched == m_extensionsEdit)
        showHint(QStringLiteral(
            "Separate file extension types with a comma (e.g. txt,html,htm,asp,php,mht,xml,eml)"));
    else if (watched == m_queueIcon || watched == queueView()->viewport())
        showHint(QStringLiteral("The number of files in queue is ") + count(View::Queue));
    else if (watched == resultsView()->viewport())
        showHint(QStringLiteral("Amount of found emails is ") + count(View::Results));
    else if (watched == processedView()->viewport())
        showHint(withUnreadableNote(QStringLiteral("Amount of processed files is ") +
                                        count(View::Processed),
                                    m_driver->snapshot().counters.unreadable));
    for (int k = 0; k < 4; ++k)
        if (watched == m_filterEdits[k] || watched == m_filterIcons[k])
            showHint(QString::fromUtf8(kFilterHints[k]));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        hintFor(watched);
    if (event->type() == QEvent::ToolTip && watched == resultsView()->viewport())
        return showResultSource(resultsView(), m_session->state(), m_driver->gate(),
                                static_cast<QHelpEvent*>(event));
    if (event->type() == QEvent::MouseButtonPress && watched == resultsView()->viewport() &&
        static_cast<QMouseEvent*>(event)->buttons() == Qt::RightButton) {
        if (toolbarButton(ToolbarCommand::Export)->isEnabled())
            m_resultsMenu->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::scrollPressed(int button) {
    m_scrollButtons[button]->setPicture(button % 2 == 0 ? 1 : 3);
    moveSelection(button);
    m_scrollRepeatTimers[button]->start();
}

void MainWindow::scrollReleased(int button) {
    m_scrollButtons[button]->setPicture(button % 2 == 0 ? 0 : 2);
    m_scrollRepeatTimers[button]->stop();
}

void MainWindow::repeatScroll(int button) {
    if (button >= 0 && button < 6)
        moveSelection(button);
}

// One step up or down; the entry is chosen by its text, so among equal
// entries the first one is selected.
void MainWindow::moveSelection(int button) {
    UniformListView* list = view(kScrollList[button]);
    const auto* model = static_cast<const EntryListModel*>(list->model());
    const int n = model->rowCount();
    if (n == 0)
        return;
    const int k = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
    const bool up = button % 2 == 0;
    const int target = up ? (k > 0 ? k - 1 : 0) : (k < n - 1 ? k + 1 : n - 1);
    const int first = model->firstRowAlike(target);
    list->setCurrentIndex(model->index(first, 0));
    list->scrollTo(model->index(first, 0));
}

int MainWindow::underlineLeft() const {
    return m_menuUnderline->x() * kTwipsPerPixel;
}

void MainWindow::moveUnderline() {
    const int left = underlineLeft();
    const int target = m_underlineTarget;
    if (left == target)
        return;
    const int distance = std::abs(left - target);
    const int step = distance > 2700 ? 2700 : distance > 210 ? 210 : 15;
    const int next = left > target ? left - step : left + step;
    m_menuUnderline->move(next / kTwipsPerPixel, kUnderlineTop / kTwipsPerPixel);
}

} // namespace kel
