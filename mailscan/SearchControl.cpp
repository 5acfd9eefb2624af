// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchControl.h"

#include "BusyAnimation.h"
#include "EntryListModel.h"
#include "ImageControl.h"
#include "MenuUnderline.h"
#include "SearchDriver.h"
#include "ToolbarButton.h"
#include "WindowNotes.h"
#include "desktop/IoMessage.h"
#include "desktop/UniformListView.h"
#include "dialogs/DialogHost.h"
#include "text/IoStatus.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace kel {

namespace {
// The counters' places, as the window lays them out.
constexpr int kStarted = 6;
constexpr int kLastChange = 7;
constexpr int kElapsed = 8;
// An entry read for longer than this shows how far its reading has got.
constexpr auto kMoment = std::chrono::milliseconds(100);

QString timeText(SearchCounters::TimePoint t) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The queue buttons and the default-extensions arrow keep their normal face
// while disabled; the rest show their second one.
bool dimsWhileRunning(ToolbarCommand command) {
    const ToolbarEntry& entry = toolbarEntry(command);
    return entry.kind != ToolbarEntry::Kind::QueueButton &&
           command != ToolbarCommand::DefaultExtensions;
}
} // namespace

SearchControl::SearchControl(Parts parts) : m_parts(std::move(parts)) {}

ToolbarButton* SearchControl::button(ToolbarCommand command) const {
    return m_parts.buttons.at(indexOf(command));
}

QLabel* SearchControl::counterLabel(int counter) const {
    return m_parts.counterLabels.at(static_cast<std::size_t>(counter));
}

void SearchControl::syncOptionsToSession() {
    SearchOptions& options = m_parts.session().state().options;
    options.extensions = m_parts.extensionsEdit->text().toStdString();
    for (int i = 0; i < 4; ++i)
        options.filters[i] = m_parts.filterEdits[i]->text().toStdString();
    options.knownTopLevelDomains = m_parts.knownTopLevelDomainsBox->isChecked();
}

void SearchControl::start() {
    if (m_parts.driver().isActive())
        return;
    syncOptionsToSession();
    SearchSession& session = m_parts.session();
    switch (session.start()) {
    case SearchSession::StartResult::NoExtensions:
        m_parts.dialogs->inform(QCoreApplication::translate(
            "kel::SearchControl", "Specify at least one file extension type to start searching."));
        m_parts.extensionsEdit->setFocus();
        return;
    case SearchSession::StartResult::EmptyQueue:
        m_parts.dialogs->inform(QCoreApplication::translate(
            "kel::SearchControl", "Specify the directory to start with."));
        return;
    case SearchSession::StartResult::Started:
        break;
    }
    m_parts.underline->stop();
    showCounters();
    m_parts.showHint(statusText(session.status()));
    m_parts.busy->start();
    lock(true);
    m_parts.driver().begin();
}

void SearchControl::ended() {
    m_parts.busy->stop();
    syncViews(true);
    showCounters();
    const SearchSession& session = m_parts.session();
    m_parts.showHint(
        withUnreadableNote(statusText(session.status()), session.counters().unreadable));
    if (m_parts.quitting())
        return; // the quit saves next
    // Saved after every search, so a crash loses no more than the next one.
    // The window stays locked, STOP aside, until the state is on disk.
    lockForBackgroundWork();
    m_parts.saveInBackground([this](const IoStatus& saved) { unlockAfterSave(saved); });
}

void SearchControl::unlockAfterSave(const IoStatus& saved) {
    if (m_parts.quitting()) {
        m_parts.quitAfterSave(saved);
        return;
    }
    unlock();
    if (!saved.ok)
        m_parts.showHint(ioMessage(saved));
}

void SearchControl::lockForBackgroundWork() {
    lock(true);
    button(ToolbarCommand::Stop)->setEnabled(false);
    button(ToolbarCommand::Stop)->setFace(Face::Hot);
}

void SearchControl::unlock() {
    lock(false);
    setResumeState(m_parts.session().canResume());
    m_parts.underline->start();
    m_parts.unlocked();
}

// While a search runs every toolbar button but STOP and the minimize mark
// is disabled, showing its second face (the queue buttons keep their
// normal one), and the option boxes are locked.
void SearchControl::lock(bool running) {
    for (ToolbarButton* b : m_parts.buttons) {
        if (b->command() == ToolbarCommand::Minimize)
            continue;
        b->setEnabled(!running);
        b->setFace(running && dimsWhileRunning(b->command()) ? Face::Hot : Face::Normal);
    }
    button(ToolbarCommand::Stop)->setEnabled(running);
    button(ToolbarCommand::Stop)->setFace(running ? Face::Normal : Face::Hot);
    for (QWidget* w : m_parts.optionControls)
        w->setEnabled(!running);
    for (int k = 0; k < 4; ++k) {
        m_parts.filterIcons[k]->setEnabled(!running);
        m_parts.filterEdits[k]->setEnabled(!running);
    }
}

void SearchControl::setResumeState(bool enabled) {
    button(ToolbarCommand::Resume)->setEnabled(enabled);
    button(ToolbarCommand::Resume)->setFace(enabled ? Face::Normal : Face::Hot);
}

void SearchControl::sessionAdopted() {
    m_syncedPops = m_parts.session().queuePops();
}

// Applies what the run changed to the three views in one batch each, from
// one snapshot; the new rows are scrolled into view without selecting them,
// which would lay out every row.
void SearchControl::syncViews(bool scrollToNew) {
    SearchDriver& driver = m_parts.driver();
    const SearchSnapshot snap = driver.snapshot();
    m_parts.model(1).syncTo(snap.queue, snap.queuePops - m_syncedPops);
    m_syncedPops = snap.queuePops;
    const std::size_t sizes[3] = {snap.results, snap.queue, snap.processed};
    for (int i : {0, 2}) {
        EntryListModel& model = m_parts.model(i);
        const int before = model.rowCount();
        model.syncTo(sizes[i], 0);
        if (scrollToNew && model.rowCount() > before)
            m_parts.views[static_cast<std::size_t>(i)]->scrollToBottom();
    }
    showCounters(snap.counters);
    if (driver.isActive())
        m_parts.showHint(runningStatus(snap));
}

// The head and how far its reading has got, once that takes more than a
// moment: the per cent of its size, or the bytes when the size is not
// known; the path is shortened in its middle to keep the line to its label.
QString SearchControl::runningStatus(const SearchSnapshot& snap) const {
    // Nothing counted: a reader that reads the file its own way (poppler).
    if (!snap.headReading || snap.headReading->elapsed < kMoment || snap.headReading->bytes == 0)
        return statusText(snap.status);
    const HeadReading& reading = *snap.headReading;
    const QString line =
        reading.size > 0
            ? QCoreApplication::translate("kel::SearchControl", "Searching %1 (%2% read)")
            : QCoreApplication::translate("kel::SearchControl", "Searching %1 (%2 bytes read)");
    const QString amount =
        reading.size > 0
            ? QString::number(std::min<std::uint64_t>(100, reading.bytes * 100 / reading.size))
            : QLocale().toString(qulonglong(reading.bytes));
    return line.arg(fitted(line.arg(QString(), amount), QString::fromStdString(snap.head)), amount);
}

// The engine's status line in the window's language.
QString SearchControl::statusText(const SearchSession::Status& status) const {
    using Kind = SearchSession::Status::Kind;
    const QString entry = QString::fromStdString(status.entry);
    switch (status.kind) {
    case Kind::None:
        break;
    case Kind::Searching: {
        const QString line = QCoreApplication::translate("kel::SearchControl", "Searching %1");
        return line.arg(fitted(line.arg(QString()), entry));
    }
    case Kind::Completed:
        return QCoreApplication::translate("kel::SearchControl", "Search Completed.");
    case Kind::StoppedInside: {
        const QString line = QCoreApplication::translate(
            "kel::SearchControl", "Search Completed. Stopped inside %1, which stays in the queue; "
                                  "the addresses found in it so far are kept.");
        return line.arg(fitted(line.arg(QString()), entry));
    }
    }
    return {};
}

// The entry, shortened in its middle to what the status line leaves beside
// the rest of the line, as long as its file name still shows; a line too
// long for that is shown whole, its end cut, rather than name no file.
QString SearchControl::fitted(const QString& rest, const QString& entry) const {
    const QFontMetrics metrics = m_parts.statusLine->fontMetrics();
    const int room = m_parts.statusLine->contentsRect().width() - metrics.horizontalAdvance(rest);
    if (metrics.horizontalAdvance(entry) <= room)
        return entry;
    const qsizetype nameAt = entry.lastIndexOf(u'/', entry.size() - 2) + 1;
    const QString name = entry.sliced(nameAt);
    const int nameWidth = metrics.horizontalAdvance(name);
    if (room < metrics.horizontalAdvance(QChar(0x2026)) + nameWidth)
        return entry;
    return metrics.elidedText(entry.first(nameAt), Qt::ElideMiddle, room - nameWidth) + name;
}

void SearchControl::showCounters() {
    showCounters(m_parts.driver().snapshot().counters);
}

void SearchControl::showCounters(const SearchCounters& c) {
    if (!c.shown) {
        for (QLabel* label : m_parts.counterLabels)
            label->clear();
        return;
    }
    const std::int64_t numbers[6] = {c.total, c.processed,  c.queued,
                                     c.found, c.duplicates, c.filtered};
    for (int i = 0; i < 6; ++i)
        counterLabel(i)->setText(QString::number(numbers[i]));
    counterLabel(kStarted)->setText(timeText(c.started));
    counterLabel(kLastChange)->setText(timeText(c.lastChange));
    counterLabel(kElapsed)->setText(elapsedText(c));
}

void SearchControl::showElapsed() {
    SearchDriver& driver = m_parts.driver();
    driver.updateElapsed();
    counterLabel(kElapsed)->setText(elapsedText(driver.snapshot().counters));
}

} // namespace kel
