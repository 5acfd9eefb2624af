// The window's side of a search: starting, locking, counters, the busy
// animation and the end of a run.
#include "Form1.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

#include "EntryListModel.h"
#include "ImageControl.h"
#include "SearchDriver.h"
#include "ToolbarButton.h"
#include "dialogs/DialogHost.h"

namespace kel {

namespace {
QString timeText(SearchCounters::TimePoint t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
constexpr int kLastFrame = 11;
constexpr int kFrames = 12;
} // namespace

void Form1::syncOptionsToSession() {
    SearchOptions& options = m_session->state().options;
    options.extensions = m_text4->text().toStdString();
    for (int i = 0; i < 4; ++i)
        options.filters[i] = m_text3[i]->text().toStdString();
}

void Form1::start() {
    if (m_driver->isActive())
        return;
    syncOptionsToSession();
    switch (m_session->start()) {
    case SearchSession::StartResult::NoExtensions:
        m_services.dialogs->inform(
            QStringLiteral("Specify at least one file extension type to start searching."));
        m_text4->setFocus();
        return;
    case SearchSession::StartResult::EmptyQueue:
        m_services.dialogs->inform(QStringLiteral("Specify the directory to start with."));
        return;
    case SearchSession::StartResult::Started:
        break;
    }
    m_timer1->stop();
    showCounters();
    showFrame(kLastFrame);
    m_timer2->start();
    m_image22->show();
    m_picture5->show();
    lockWindow(true);
    m_driver->begin();
}

void Form1::finish() {
    lockWindow(false);
    m_timer2->stop();
    m_image22->hide();
    m_picture5->hide();
    setResumeState(m_session->canResume());
    m_timer1->start();
    syncViews(true);
    showCounters();
    showHint(QString::fromStdString(m_session->statusLine()));
}

// While a search runs every toolbar button but STOP and the minimize mark
// is disabled, showing its second face (the queue buttons keep their
// normal one), and the option boxes are locked.
void Form1::lockWindow(bool running) {
    for (int i = 1; i <= 20; ++i) {
        m_buttons[i]->setEnabled(!running);
        m_buttons[i]->setFace(running && i < 16 ? Face::Hover : Face::Normal);
    }
    m_buttons[11]->setEnabled(running);
    m_buttons[11]->setFace(running ? Face::Normal : Face::Hover);
    for (QWidget* w : {static_cast<QWidget*>(m_image13), static_cast<QWidget*>(m_image14),
                       static_cast<QWidget*>(m_image15), static_cast<QWidget*>(m_text4)})
        w->setEnabled(!running);
    for (int k = 0; k < 4; ++k) {
        m_image21[k]->setEnabled(!running);
        m_text3[k]->setEnabled(!running);
    }
}

void Form1::setResumeState(bool enabled) {
    m_buttons[13]->setEnabled(enabled);
    m_buttons[13]->setFace(enabled ? Face::Normal : Face::Hover);
}

// Applies what the run changed to the three views in one batch each.
void Form1::syncViews(bool selectLast) {
    const std::uint64_t pops = m_session->queuePops();
    m_models[1]->sync(pops - m_syncedPops);
    m_syncedPops = pops;
    for (int i : {0, 2}) {
        const int before = m_models[i]->rowCount();
        m_models[i]->sync();
        const int rows = m_models[i]->rowCount();
        if (selectLast && rows > before)
            m_lists[i]->setCurrentIndex(m_models[i]->index(rows - 1));
    }
    showCounters();
    if (m_session->isRunning())
        showHint(QString::fromStdString(m_session->statusLine()));
}

void Form1::showCounters() {
    const SearchCounters& c = m_session->counters();
    if (!c.shown) {
        for (QLabel* label : m_counters)
            label->clear();
        return;
    }
    const std::int64_t numbers[6] = {c.total, c.processed, c.queued, c.found, c.duplicates, c.filtered};
    for (int i = 0; i < 6; ++i)
        m_counters[i]->setText(QString::number(numbers[i]));
    m_counters[6]->setText(timeText(c.started));
    m_counters[7]->setText(timeText(c.lastChange));
    m_counters[8]->setText(QString::fromStdString(c.elapsed));
}

void Form1::showFrame(int frame) { m_picture5->setPicture(frame); }

// Every 750 ms of a run: the next frame of the busy animation and the
// elapsed time.
void Form1::Timer2_Timer() {
    if (m_frame == kFrames)
        m_frame = 0;
    showFrame(m_frame);
    ++m_frame;
    m_session->Timer2_Timer();
    m_counters[8]->setText(QString::fromStdString(m_session->counters().elapsed));
}

} // namespace kel
