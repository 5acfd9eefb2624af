// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilterWindow.h"

#include "FilterDriver.h"
#include "ListSaver.h"
#include "QueueModel.h"
#include "SharedEntryModel.h"
#include "SiftApp.h"
#include "desktop/DropTarget.h"
#include "desktop/IoMessage.h"
#include "desktop/UniformListView.h"
#include "dialogs/DialogHost.h"
#include "dialogs/PathText.h"
#include "dialogs/SelectionSplit.h"
#include "xpbutton/XpButton.h"

#include <QBoxLayout>
#include <unordered_set>

namespace kel {

namespace {
// How many reasons for unreadable files the summary lists.
constexpr std::size_t kReasonsShown = 5;
} // namespace

// Also asked by the compare window before it clears its results.
QString FilterWindow::clearQuestion() {
    return tr("Results will be cleared. Are you sure to continue?");
}

QString FilterWindow::startQuestion() {
    return tr("Results will be cleared in order to start a new search. Are you sure to continue?");
}

FilterWindow::FilterWindow(SiftApp& app)
    : ListWindowBase(app, QStringLiteral("FilterWindow")),
      m_driver(std::make_unique<FilterDriver>(m_session, app.services().pacing)) {
    m_queue = new QueueModel(this);
    m_found = new SharedEntryModel(SharedEntryModel::Decoding::Text, this);
    m_processed = new SharedEntryModel(SharedEntryModel::Decoding::FileName, this);
    // Both views start on the session's own lists with nothing shown.
    m_found->show(m_session.found(), 0);
    m_processed->show(m_session.processed(), 0);
    connect(m_driver.get(), &FilterDriver::progressed, this, &FilterWindow::runProgressed);
    connect(m_driver.get(), &FilterDriver::finished, this, &FilterWindow::runFinished);
    buildWindow();
    // Files dropped on the window are queued.
    new DropTarget(this, [this](std::vector<std::string> paths) { queueListFiles(paths); });
}

FilterWindow::~FilterWindow() = default;

void FilterWindow::buildWindow() {
    QWidget* banner = buildBanner(tr("Email list filter"), tr("Compare two lists"), true);

    m_queueView = makeList(QStringLiteral("queueView"), tr("Files in queue"), m_queue);
    m_queueView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_processedView = makeList(QStringLiteral("processedView"), tr("Files processed"), m_processed);
    m_foundView = makeList(QStringLiteral("foundView"), tr("Email addresses found"), m_found);

    XpButton* add = makeButton(QStringLiteral("addFilesButton"), tr("Add Files"));
    XpButton* remove = makeButton(QStringLiteral("deleteFilesButton"), tr("Delect Files"));
    const auto [start, clear, save] = makeRunButtons(tr("Start"));
    m_startButton = start;
    connect(add, &XpButton::clicked, this, &FilterWindow::addFiles);
    connect(remove, &XpButton::clicked, this, &FilterWindow::deleteFiles);

    auto* files = new QVBoxLayout;
    files->setSpacing(4);
    files->addWidget(
        captionRow(tr("> > > Files in Queue > > >"), m_queue, QStringLiteral("queueCount")));
    files->addWidget(m_queueView, 3);
    files->addSpacing(10);
    files->addWidget(captionRow(tr("> > > Files Processed > > >"), m_processed,
                                QStringLiteral("processedCount")));
    files->addWidget(m_processedView, 2);

    auto* found = new QVBoxLayout;
    found->setSpacing(4);
    found->addWidget(
        captionRow(tr("> > > Email Addresses Found > > >"), m_found, QStringLiteral("foundCount")));
    found->addWidget(m_foundView, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addSpacing(fontMetrics().height() + 4);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addSpacing(14);
    buttons->addWidget(m_startButton);
    buttons->addWidget(clear);
    buttons->addWidget(save);
    buttons->addStretch();
    addCommonButtons(buttons);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(14, 12, 14, 14);
    body->setSpacing(14);
    body->addLayout(files, 1);
    body->addLayout(found, 1);
    body->addLayout(buttons);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(banner);
    root->addLayout(body, 1);

    setTabChain(
        {m_queueView, add, remove, m_startButton, clear, save, m_processedView, m_foundView});
    resize(960, 620);
}

bool FilterWindow::isWorking() const {
    return m_driver->isActive();
}

// This checks the window's queue model, which may be ahead of the engine's queue while a run is
// on.
bool FilterWindow::isQueued(const std::string& path) const {
    return m_queue->contains(path);
}

void FilterWindow::addFiles() {
    FileDialogRequest request;
    request.owner = this;
    request.title = QStringLiteral("Kelsift");
    request.filter = tr("Text File|*.txt");
    request.fileMustExist = true;
    const std::optional<SelectionString> chosen = dialogs().openFiles(request);
    if (!chosen)
        return;
    const FileSelection selection =
        splitFileSelection(chosen->fileName, chosen->currentFolder, dialogs());

    // The change number stays 0 here, and changeQueue gives the change its number.
    QueueChange change{QueueChange::Kind::Add, {}, 0};
    std::unordered_set<std::string> chosenNow;
    // The selection is read from index 1 to FileCount, so FileNames index 0 is not read as a file.
    for (qint32 i = 1; i <= selection.FileCount; ++i) {
        const QString& name = selection.FileNames.at(i);
        const std::string path = pathBytes(selection.FolderPath + name);
        // Three letters, not an extension: "listtxt" counts, "list.text" does not.
        if (name.right(3).toLower() != QStringLiteral("txt"))
            continue;
        // A file already queued, or picked twice in this dialog, is added once. Example: a.txt,
        // a.txt and b.txt give two paths.
        if (!isQueued(path) && chosenNow.insert(path).second)
            change.paths.push_back(path);
    }
    // If nothing new was picked, no change number is used up.
    if (!change.paths.empty())
        changeQueue(std::move(change));
}

void FilterWindow::deleteFiles() {
    QModelIndexList rows = m_queueView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    QueueChange change{QueueChange::Kind::Remove, {}, 0};
    // The selected rows of the view are mapped to paths through the queue model.
    for (const QModelIndex& row : rows)
        change.paths.push_back(m_queue->at(row.row()));
    changeQueue(std::move(change));
}

// Nothing to clear means no question is asked. The processed list is left as it is.
void FilterWindow::clearResults() {
    if (m_queue->empty() && m_found->empty() && m_processed->empty())
        return;
    if (!dialogs().ask(clearQuestion()))
        return;
    // The queue is cleared through a numbered change, as any other queue edit.
    changeQueue({QueueChange::Kind::Clear, {}, 0});
    // During a run the found list belongs to the worker, so the view forgets it at once and the
    // clearing is posted. Otherwise the session is cleared directly and shown empty.
    if (isWorking()) {
        m_found->forget();
        toSession([](FilterSession& session) { session.clearFound(); });
    } else {
        m_session.clearFound();
        m_found->show(m_session.found(), 0);
    }
}

void FilterWindow::startOrStop() {
    // The counters are reset on every press, start or stop, before anything else. During a run
    // this reset is posted to the worker.
    toSession([](FilterSession& session) { session.resetCounters(); });
    if (m_running) {
        stopRun();
        return;
    }
    if (m_queue->empty())
        return;
    if (!m_found->empty() && !dialogs().ask(startQuestion()))
        return;
    // m_running and the queue are checked again after the question, since the state may have
    // changed while it was open.
    if (m_running || m_queue->empty())
        return;
    if (isWorking()) {
        // The run stopped a moment ago is finishing its file: clear now and
        // start once it has ended.
        m_found->forget();
        m_processed->forget();
        toSession([](FilterSession& session) {
            session.clearFound();
            session.clearProcessed();
        });
        // The button reads STOP while the old run is still ending. runFinished sees m_startPending
        // and starts the new run.
        m_startPending = true;
        m_running = true;
        m_startButton->setCaption(tr("&STOP"));
        return;
    }
    beginRun();
}

void FilterWindow::save() {
    if (m_found->empty())
        return;
    saver().save(m_found->list(), m_found->base(), m_found->shown());
}

void FilterWindow::switchWindow() {
    app().showCompareWindow();
}

// Unlike stopRun, this leaves the caption alone. It also drops a pending start and marks the stop
// as requested, so runFinished shows no summary.
void FilterWindow::stopWork() {
    m_running = false;
    m_startPending = false;
    m_stopRequested = true;
    m_driver->requestStop();
}

void FilterWindow::changeQueue(QueueChange change) {
    // Change numbers rise from 1. The model takes the change at once, so the view shows it before
    // the engine does.
    change.number = ++m_lastChange;
    m_queue->apply(change);
    if (!isWorking()) {
        change.applyTo(m_session);
        return;
    }
    // The change stays unconfirmed until a snapshot reports that the engine has applied its
    // number. Until then takeQueue applies it again on top of the engine's queue.
    m_unconfirmed.push_back(change);
    const auto request = [change](FilterSession& session) {
        change.applyTo(session);
    };
    // post fails once the run has ended but before finished has arrived. The request then waits in
    // m_deferred, and runFinished applies it.
    if (!m_driver->post(change.number, request))
        m_deferred.push_back(request);
}

// This takes the same route as changeQueue, with no change number to track.
void FilterWindow::toSession(const FilterRun::Request& request) {
    if (!isWorking())
        request(m_session);
    else if (!m_driver->post(0, request))
        m_deferred.push_back(request);
}

// No run is active here, so the session belongs to the window and is cleared directly. Every queue
// change up to m_lastChange is already in the session, so the driver starts from that number.
void FilterWindow::beginRun() {
    m_session.clearFound();
    m_session.clearProcessed();
    m_found->show(m_session.found(), 0);
    m_processed->show(m_session.processed(), 0);
    m_running = true;
    m_stopRequested = false;
    m_startButton->setCaption(tr("&STOP"));
    m_driver->start(m_lastChange);
}

// A pending start had no run of its own: the old run was already asked to stop, so dropping the
// pending start is enough.
void FilterWindow::stopRun() {
    m_running = false;
    m_startButton->setCaption(tr("&START"));
    if (m_startPending) {
        m_startPending = false;
        return;
    }
    m_stopRequested = true;
    m_driver->requestStop();
}

void FilterWindow::showBatch(const FilterBatch& batch) {
    m_found->show(batch.found, batch.foundSize);
    m_processed->show(batch.processed, batch.processedSize);
}

// Example: the engine reports applied change 5 while 5, 6 and 7 are unconfirmed. Change 5 is
// erased, and 6 and 7 are applied to the engine's list, so the user's latest edits do not vanish
// from the view.
void FilterWindow::takeQueue(std::vector<std::string> entries, std::uint64_t appliedChange) {
    std::erase_if(m_unconfirmed,
                  [&](const QueueChange& change) { return change.number <= appliedChange; });
    for (const QueueChange& change : m_unconfirmed)
        change.applyTo(entries);
    m_queue->syncTo(std::move(entries));
}

void FilterWindow::runProgressed(const FilterSnapshot& snapshot) {
    showBatch(snapshot.batch);
    if (snapshot.queue)
        takeQueue(*snapshot.queue, snapshot.appliedChange);
}

void FilterWindow::runFinished(const FilterResult& result, const FilterSnapshot& last) {
    showBatch(result.last);
    if (last.queue)
        takeQueue(*last.queue, last.appliedChange);
    // Changes still unconfirmed at this point are in the final queue, or wait in m_deferred to be
    // applied below. The model already holds them all.
    m_unconfirmed.clear();

    // The engine's summary, in the window's language.
    const FilterCounters& counters = m_session.counters();
    // The summary is built before the deferred requests run, because they may clear the found list
    // or reset the counters.
    QString summary = tr("Emails Found:%1\r\nDuplicate Emails:%2\r\nInvalid Emails:%3")
                          .arg(m_session.found()->size())
                          .arg(counters.duplicateCount)
                          .arg(counters.invalidCount);
    if (counters.unreadableCount > 0)
        summary += tr("\r\nUnreadable Files:%1").arg(counters.unreadableCount);
    const std::vector<std::string>& reasons = m_session.unreadable();
    // At most kReasonsShown reasons are listed. Example: 7 reasons give 5 lines followed by "...".
    for (std::size_t i = 0; i < reasons.size() && i < kReasonsShown; ++i)
        summary +=
            (i == 0 ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n")) + ioMessage(reasons[i]);
    if (reasons.size() > kReasonsShown)
        summary += QStringLiteral("\r\n...");

    // The engine is the window's again.
    std::vector<FilterRun::Request> deferred;
    deferred.swap(m_deferred);
    for (const FilterRun::Request& request : deferred)
        request(m_session);

    // The flag is read and cleared before any restart, so the next run begins with no stop on
    // record.
    const bool stopped = m_stopRequested;
    m_stopRequested = false;
    // The deferred requests have already been applied, so the new run starts from a session
    // holding every queue change. No summary is shown for the run that was stopped.
    if (m_startPending) {
        m_startPending = false;
        emit runEnded();
        beginRun();
        return;
    }
    // Only a run that completed without a stop press shows the summary and resets the button. A
    // stop press already set the button back in stopRun.
    if (!stopped && result.completed) {
        m_running = false;
        m_startButton->setCaption(tr("&START"));
        dialogs().inform(summary);
    }
    emit runEnded();
}

} // namespace kel
