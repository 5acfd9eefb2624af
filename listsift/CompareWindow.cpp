// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompareWindow.h"

#include "CompareDriver.h"
#include "FilterWindow.h"
#include "ListSaver.h"
#include "SharedEntryModel.h"
#include "SiftApp.h"
#include "desktop/IoMessage.h"
#include "desktop/PathBox.h"
#include "desktop/UniformListView.h"
#include "dialogs/DialogHost.h"
#include "dialogs/PathText.h"
#include "xpbutton/XpButton.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace kel {

namespace {
// The shared context keeps these strings the same in every language. isRunning compares the button
// caption against stopCaption, so these captions double as the run state.
QString startCaption() {
    return QCoreApplication::translate("kel::CompareWindow", "Start");
}
QString stopCaption() {
    return QCoreApplication::translate("kel::CompareWindow", "Stop");
}
} // namespace

QString CompareWindow::pleaseEnterFile() {
    return tr("Please Enter File!");
}

// m_comparison is declared before m_driver, so it exists when the driver takes a reference to it.
// It also outlives the driver, whose destructor joins the worker.
CompareWindow::CompareWindow(SiftApp& app)
    : ListWindowBase(app, QStringLiteral("CompareWindow")),
      m_driver(std::make_unique<CompareDriver>(m_comparison, app.services().pacing)) {
    // Both result lists are decoded as text lines.
    m_newLines = new SharedEntryModel(SharedEntryModel::Decoding::Text, this);
    m_foundLines = new SharedEntryModel(SharedEntryModel::Decoding::Text, this);
    // The driver posts its signals through queued calls, so these slots run on the window's
    // thread.
    connect(m_driver.get(), &CompareDriver::progressed, this, &CompareWindow::runProgressed);
    connect(m_driver.get(), &CompareDriver::finished, this, &CompareWindow::runFinished);
    buildWindow();
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::buildWindow() {
    QWidget* banner = buildBanner(tr("Compare two lists"), tr("Filter lists"), false);

    // Every path box accepts dropped files. A drop that cannot be taken is reported in a message
    // box.
    const auto pathBox = [this](const QString& name, const QString& hint) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setPlaceholderText(hint);
        box->setAccessibleName(hint);
        box->setClearButtonEnabled(true);
        acceptFileDrops(box, [this](const QString& why) { dialogs().inform(why); });
        return box;
    };
    m_fileAEdit = pathBox(QStringLiteral("fileAEdit"), tr("List A: the list to clean"));
    m_fileBEdit = pathBox(QStringLiteral("fileBEdit"), tr("List B: the lines to take out"));
    auto* labelA = new QLabel(tr("List &A:"), this);
    auto* labelB = new QLabel(tr("List &B:"), this);
    labelA->setBuddy(m_fileAEdit);
    labelB->setBuddy(m_fileBEdit);

    m_linesInBView =
        makeList(QStringLiteral("linesInBView"), tr("Lines of A also in B"), m_foundLines);
    m_newLinesView =
        makeList(QStringLiteral("newLinesView"), tr("Lines of A not in B"), m_newLines);

    XpButton* selectA = makeButton(QStringLiteral("selectFileAButton"), tr("Select File A"));
    XpButton* selectB = makeButton(QStringLiteral("selectFileBButton"), tr("Select File B"));
    const auto [start, clear, save] = makeRunButtons(startCaption());
    m_startButton = start;
    connect(selectA, &XpButton::clicked, this, &CompareWindow::selectFileA);
    connect(selectB, &XpButton::clicked, this, &CompareWindow::selectFileB);

    auto* duplicates = new QVBoxLayout;
    duplicates->setSpacing(4);
    duplicates->addWidget(captionRow(tr("> > > Duplicate Email Addresses, Removed from B > > >"),
                                     m_foundLines, QStringLiteral("linesInBCount")));
    duplicates->addWidget(m_linesInBView, 1);
    auto* fresh = new QVBoxLayout;
    fresh->setSpacing(4);
    fresh->addWidget(captionRow(tr("> > > New Email list, no duplicates with A > > >"), m_newLines,
                                QStringLiteral("newLinesCount")));
    fresh->addWidget(m_newLinesView, 1);
    auto* lists = new QHBoxLayout;
    lists->setSpacing(14);
    lists->addLayout(duplicates, 1);
    lists->addLayout(fresh, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    // This spacing is one text line plus 4 pixels, so the first button starts below the caption
    // rows above the lists.
    buttons->addSpacing(fontMetrics().height() + 4);
    buttons->addWidget(m_startButton);
    buttons->addWidget(clear);
    buttons->addWidget(save);
    buttons->addStretch();
    addCommonButtons(buttons);

    auto* body = new QGridLayout;
    body->setContentsMargins(14, 12, 14, 14);
    body->setHorizontalSpacing(10);
    body->setVerticalSpacing(6);
    // Row 0 holds the caption, rows 1 and 2 the path boxes, row 3 an 8-pixel gap, and row 4 the
    // lists beside the buttons. Column 1 stretches and is at least 40 average characters wide.
    body->addWidget(makeCaption(tr("> > > Choose Source Files > > >")), 0, 0, 1, 2);
    body->addWidget(labelA, 1, 0);
    body->addWidget(m_fileAEdit, 1, 1);
    body->addWidget(selectA, 1, 2);
    body->addWidget(labelB, 2, 0);
    body->addWidget(m_fileBEdit, 2, 1);
    body->addWidget(selectB, 2, 2);
    body->setRowMinimumHeight(3, 8);
    body->addLayout(lists, 4, 0, 1, 2);
    body->addLayout(buttons, 4, 2);
    body->setRowStretch(4, 1);
    body->setColumnStretch(1, 1);
    body->setColumnMinimumWidth(1, fontMetrics().averageCharWidth() * 40);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(banner);
    root->addLayout(body, 1);

    // Sets the Tab order through the path boxes, then the buttons, then the two result lists.
    setTabChain({m_fileAEdit, selectA, m_fileBEdit, selectB, m_startButton, clear, save,
                 m_linesInBView, m_newLinesView});
    resize(960, 620);
}

// startOrStop sets the caption to Stop, and a stop press or runFinished sets it back. A stopped
// run that is still ending therefore reads as not running while isWorking is still true.
bool CompareWindow::isRunning() const {
    return m_startButton->caption() == stopCaption();
}

bool CompareWindow::isWorking() const {
    return m_driver->isActive();
}

// A cancelled dialog returns nothing and leaves the box as it was.
void CompareWindow::selectFile(QLineEdit* box) {
    FileDialogRequest request;
    request.owner = this;
    request.title = QStringLiteral("Kelsift");
    request.filter = tr("Text File|*.txt");
    request.fileMustExist = true;
    if (const std::optional<QString> path = dialogs().openFile(request))
        setBoxPath(box, pathBytes(*path));
}

void CompareWindow::selectFileA() {
    selectFile(m_fileAEdit);
}

void CompareWindow::selectFileB() {
    selectFile(m_fileBEdit);
}

// With nothing to clear, no question is asked. Both lists and both paths are cleared, but a
// comparison that is running is not stopped.
void CompareWindow::clearResults() {
    if (m_newLines->empty() && m_foundLines->empty())
        return;
    if (!dialogs().ask(FilterWindow::clearQuestion()))
        return;
    m_foundLines->clear();
    m_newLines->clear();
    m_fileAEdit->clear();
    m_fileBEdit->clear();
}

void CompareWindow::startOrStop() {
    // Any caption but Start means a run, or a start waiting for one, is on. If a start was
    // pending, the old run had already been asked to stop, so dropping the pending start is
    // enough.
    if (m_startButton->caption() != startCaption()) {
        m_startButton->setCaption(startCaption());
        if (m_pendingStart) {
            m_pendingStart.reset();
            return;
        }
        m_driver->requestStop();
        return;
    }
    const std::string pathA = boxPath(m_fileAEdit);
    const std::string pathB = boxPath(m_fileBEdit);
    // If filesGiven rejects the two paths, the user is asked for a file and nothing changes.
    if (!ListComparison::filesGiven(pathA, pathB)) {
        dialogs().inform(pleaseEnterFile());
        return;
    }
    // Both models let go of earlier results before the new run reports.
    m_foundLines->forget();
    m_newLines->forget();
    m_startButton->setCaption(stopCaption());
    // A stopped run may still be ending its current line. The paths then wait in m_pendingStart,
    // and runFinished starts them once the worker has been joined.
    if (isWorking())
        m_pendingStart.emplace(pathA, pathB);
    else
        beginRun(pathA, pathB);
}

// With no new lines there is nothing to save.
void CompareWindow::save() {
    if (m_newLines->empty())
        return;
    if (isRunning() && !confirmPartialSave())
        return;
    // Only the first shown() lines of the list are passed, which is the part the last batch
    // reported.
    saver().save(m_newLines->list(), m_newLines->base(), m_newLines->shown());
}

// Saving while the comparison still runs would write only the lines sorted
// so far: the user says whether that is what is wanted.
bool CompareWindow::confirmPartialSave() {
    // The count is formatted for the user's locale, for example 12345 becomes "12,345" in English.
    return dialogs().ask(
        tr("The comparison is still running: only the %1 lines of A not in B found so far "
           "will be saved. Save them anyway?")
            .arg(QLocale().toString(qulonglong(m_newLines->shown()))));
}

void CompareWindow::switchWindow() {
    app().showFilterWindow();
}

// Unlike a stop press, this leaves the caption alone. It only drops any pending start and asks the
// worker to end.
void CompareWindow::stopWork() {
    m_pendingStart.reset();
    m_driver->requestStop();
}

void CompareWindow::beginRun(const std::string& pathA, const std::string& pathB) {
    m_driver->start(pathA, pathB);
}

// Each batch gives the current lists and their sizes, and both views take them as they are.
void CompareWindow::runProgressed(const CompareBatch& batch) {
    m_newLines->show(batch.newLines, batch.newSize);
    m_foundLines->show(batch.linesInB, batch.foundSize);
}

// The final batch is shown first, so the last counts appear even when the last progress signal
// carried less.
void CompareWindow::runFinished(const CompareResult& result) {
    runProgressed(result.last);
    // Restarting from a pending start: the button keeps reading Stop, runEnded reports the old
    // run's end, and the new run starts. The driver is no longer active, since end() joined the
    // worker.
    if (m_pendingStart) {
        const auto [pathA, pathB] = *m_pendingStart;
        m_pendingStart.reset();
        emit runEnded();
        beginRun(pathA, pathB);
        return;
    }
    m_startButton->setCaption(startCaption());
    using Outcome = CompareResult::Outcome;
    // Only missing or unreadable files bring a message. A completed run and a stopped run end
    // quietly.
    switch (result.outcome) {
    case Outcome::MissingFile:
        dialogs().inform(pleaseEnterFile());
        break;
    case Outcome::Unreadable:
    case Outcome::ReadFailed:
        dialogs().inform(ioMessage(result.status));
        break;
    case Outcome::Completed:
    case Outcome::Stopped:
        break;
    }
    emit runEnded();
}

} // namespace kel
