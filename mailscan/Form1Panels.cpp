// Hover hints, the option tabs, the list scroll buttons and the two
// animation timers.
#include "Form1.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTimer>

#include "ImageControl.h"
#include "ToolbarButton.h"

namespace kel {

namespace {

// Index k matches filter box m_text3[k] and its pencil m_image21[k]; the loop in hintFor picks the
// text by that index.
const char* const kFilterHints[4] = {
    "Only keep emails with these domains. e.g. 's1.com,s2.com'",
    "Remove emails with these domains. e.g. 's1.com,s2.com'",
    "Only keep emails with these names. e.g. 'sales,webmaster'",
    "Remove emails with these names. e.g. 'spam,subscribe'",
};

// Which list each scroll button moves, and which way.
constexpr int kScrollList[6] = {1, 1, 2, 2, 0, 0};
// Uses the same units as m_underlineTarget and underlineLeft; divided by kTwipsPerPixel, it gives
// the underline's fixed top.
constexpr int kUnderlineTop = 870;

} // namespace

void Form1::showHint(const QString& text) { m_status->setText(text); }

// Picks the hint for whatever the pointer is over. Counts are read from the session at that
// moment, so moving over a list shows its current size.
void Form1::hintFor(QObject* watched) {
    const auto count = [](std::size_t n) { return QString::number(static_cast<qulonglong>(n)); };
    const SearchState& st = m_session->state();
    if (watched == m_image13)
        showHint(tagline());
    else if (watched == m_image14)
        showHint(QStringLiteral("General search options."));
    else if (watched == m_image15)
        showHint(QStringLiteral("Result filter settings."));
    else if (watched == m_image18 || watched == m_text4)
        showHint(QStringLiteral(
            "Separate file extension types with a comma (e.g. txt,html,htm,asp,php,mht,xml,eml)"));
    else if (watched == m_image4 || watched == m_lists[1]->viewport())
        showHint(QStringLiteral("The number of files in queue is ") + count(st.queue.size()));
    else if (watched == m_lists[0]->viewport())
        showHint(QStringLiteral("Amount of found emails is ") + count(st.results.size()));
    else if (watched == m_lists[2]->viewport())
        showHint(QStringLiteral("Amount of processed files is ") + count(st.processed.size()));
    // Runs after the chain above even when that matched, but the chain compares no filter box or
    // pencil, so at most one hint is shown.
    for (int k = 0; k < 4; ++k)
        if (watched == m_text3[k] || watched == m_image21[k])
            showHint(QString::fromUtf8(kFilterHints[k]));
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        hintFor(watched);
    // A press with only the right button on the found list runs the export command, as its toolbar
    // button would, but only while that button is enabled. The press is swallowed either way, so
    // it never reaches the list.
    if (event->type() == QEvent::MouseButtonPress && watched == m_lists[0]->viewport() &&
        static_cast<QMouseEvent*>(event)->buttons() == Qt::RightButton) {
        if (m_buttons[12]->isEnabled())
            Picture1_Click(12);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The first step happens at once; the timer then repeats it every 120 ms until release.
void Form1::scrollPressed(int index) {
    m_picture6[index]->setPicture(index % 2 == 0 ? 1 : 3);
    moveSelection(index);
    m_timer3[index]->start();
}

void Form1::scrollReleased(int index) {
    m_picture6[index]->setPicture(index % 2 == 0 ? 0 : 2);
    m_timer3[index]->stop();
}

void Form1::Timer3_Timer(int index) {
    if (index >= 0 && index < 6)
        moveSelection(index);
}

// One step up or down; the entry is chosen by its text, so among equal
// entries the first one is selected.
void Form1::moveSelection(int index) {
    QListView* list = m_lists[kScrollList[index]];
    QAbstractItemModel* model = list->model();
    const int n = model->rowCount();
    if (n == 0)
        return;
    // With no current row, k is -1, so either direction lands on row 0.
    const int k = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
    const bool up = index % 2 == 0;
    // Clamped at both ends: up from row 0 stays at row 0, and down from the last row stays there.
    const int target = up ? (k > 0 ? k - 1 : 0) : (k < n - 1 ? k + 1 : n - 1);
    const QVariant text = model->index(target, 0).data();
    int first = target;
    // For example, with rows a, b, a and row 1 current, down targets row 2; its text a first
    // appears at row 0, so row 0 becomes current.
    for (int row = 0; row < target; ++row)
        if (model->index(row, 0).data() == text) {
            first = row;
            break;
        }
    list->setCurrentIndex(model->index(first, 0));
    list->scrollTo(model->index(first, 0));
}

int Form1::underlineLeft() const { return m_fuyou->x() * kTwipsPerPixel; }

void Form1::Timer1_Timer() {
    const int left = underlineLeft();
    const int target = m_underlineTarget;
    if (left == target)
        return;
    const int distance = std::abs(left - target);
    // Big jumps first, then fine ones. In these units, before rounding to whole pixels, a distance
    // of 3000 moves 2700, then 210, and the last 90 in steps of 15.
    const int step = distance > 2700 ? 2700 : distance > 210 ? 210 : 15;
    const int next = left > target ? left - step : left + step;
    // Only x changes; the top stays at kUnderlineTop.
    m_fuyou->move(next / kTwipsPerPixel, kUnderlineTop / kTwipsPerPixel);
}

} // namespace kel
