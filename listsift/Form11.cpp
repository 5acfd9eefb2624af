/*
 * Compares list A with list B on a worker through CompareDriver and shows the two result lists as
 * its batches arrive. The Start/Stop button's caption is the run state: Start sets it to kStop and
 * begins a run, Stop sets it back at once and asks the driver to stop, and runFinished resets it.
 * Because a stopped run may still be ending, a Start pressed meanwhile is parked in m_pendingStart
 * and launched from runFinished. Save writes the shown range of the new lines through the shared
 * saver.
 */
#include "Form11.h"

#include "CompareDriver.h"
#include "Form1.h"
#include "ListSaver.h"
#include "SharedEntryModel.h"
#include "SiftApp.h"
#include "dialogs/DialogHost.h"
#include "xpbutton/xpcmdbutton.h"

#include <QBoxLayout>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

namespace kel {

namespace {
// The button caption doubles as the run state: isRunning compares it with kStop and Command4_Click
// with kStart, so these texts must match what setCaption is given.
const QString kStart = QStringLiteral("Start");
const QString kStop = QStringLiteral("Stop");
} // namespace

Form11::Form11(SiftApp& app)
    : FilterWindow(app, QStringLiteral("Form11")),
      m_driver(std::make_unique<CompareDriver>(m_comparison, app.services().pacing)) {
    // Both models exist before buildWindow, which hands them to makeList and captionRow; the
    // driver's signals are connected before any run can start.
    m_newLines = new SharedEntryModel(SharedEntryModel::Decoding::Text, this);
    m_foundLines = new SharedEntryModel(SharedEntryModel::Decoding::Text, this);
    connect(m_driver.get(), &CompareDriver::progressed, this, &Form11::runProgressed);
    connect(m_driver.get(), &CompareDriver::finished, this, &Form11::runFinished);
    buildWindow();
}

Form11::~Form11() = default;

void Form11::buildWindow() {
    QWidget* banner =
        buildBanner(QStringLiteral("Compare two lists"), QStringLiteral("Filter lists"), false);

    const auto pathBox = [this](const QString& name, const QString& hint) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setPlaceholderText(hint);
        box->setClearButtonEnabled(true);
        return box;
    };
    m_text1 = pathBox(QStringLiteral("Text1"), QStringLiteral("List A: the list to clean"));
    m_text2 = pathBox(QStringLiteral("Text2"), QStringLiteral("List B: the lines to take out"));
    auto* labelA = new QLabel(QStringLiteral("List &A:"), this);
    auto* labelB = new QLabel(QStringLiteral("List &B:"), this);
    labelA->setBuddy(m_text1);
    labelB->setBuddy(m_text2);

    m_list3 = makeList(QStringLiteral("List3"), m_foundLines);
    m_list2 = makeList(QStringLiteral("List2"), m_newLines);

    xpcmdbutton* selectA = makeButton(QStringLiteral("Command1"), QStringLiteral("Select File A"));
    xpcmdbutton* selectB = makeButton(QStringLiteral("Command2"), QStringLiteral("Select File B"));
    m_command4 = makeButton(QStringLiteral("Command4"), kStart);
    xpcmdbutton* clear = makeButton(QStringLiteral("Command3"), QStringLiteral("Clear Result"));
    xpcmdbutton* save = makeButton(QStringLiteral("Command6"), QStringLiteral("Save"));
    connect(selectA, &xpcmdbutton::Click, this, &Form11::Command1_Click);
    connect(selectB, &xpcmdbutton::Click, this, &Form11::Command2_Click);
    connect(m_command4, &xpcmdbutton::Click, this, &Form11::Command4_Click);
    connect(clear, &xpcmdbutton::Click, this, &Form11::Command3_Click);
    connect(save, &xpcmdbutton::Click, this, &Form11::Command6_Click);

    auto* duplicates = new QVBoxLayout;
    duplicates->setSpacing(4);
    duplicates->addWidget(
        captionRow(QStringLiteral("> > > Duplicate Email Addresses, Removed from B > > >"),
                   m_foundLines, QStringLiteral("List3Count")));
    duplicates->addWidget(m_list3, 1);
    auto* fresh = new QVBoxLayout;
    fresh->setSpacing(4);
    fresh->addWidget(captionRow(QStringLiteral("> > > New Email list, no duplicates with A > > >"),
                                m_newLines, QStringLiteral("List2Count")));
    fresh->addWidget(m_list2, 1);
    auto* lists = new QHBoxLayout;
    lists->setSpacing(14);
    lists->addLayout(duplicates, 1);
    lists->addLayout(fresh, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addSpacing(fontMetrics().height() + 4);
    buttons->addWidget(m_command4);
    buttons->addWidget(clear);
    buttons->addWidget(save);
    buttons->addStretch();
    addCommonButtons(buttons);

    auto* body = new QGridLayout;
    body->setContentsMargins(14, 12, 14, 14);
    body->setHorizontalSpacing(10);
    body->setVerticalSpacing(6);
    // Row 0 holds the caption across the first two columns, rows 1 and 2 the path boxes with their
    // buttons, row 3 an 8-pixel gap, and row 4 the lists beside the button column.
    body->addWidget(makeCaption(QStringLiteral("> > > Choose Source Files > > >")), 0, 0, 1, 2);
    body->addWidget(labelA, 1, 0);
    body->addWidget(m_text1, 1, 1);
    body->addWidget(selectA, 1, 2);
    body->addWidget(labelB, 2, 0);
    body->addWidget(m_text2, 2, 1);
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

    setTabChain({m_text1, selectA, m_text2, selectB, m_command4, clear, save, m_list3, m_list2});
    resize(960, 620);
}

// Reads the caption, not the driver: after Stop it turns false at once while isWorking may stay
// true until the worker ends; after a parked Start it stays true across the end of the old run.
bool Form11::isRunning() const {
    return m_command4->Caption() == kStop;
}

bool Form11::isWorking() const {
    return m_driver->isActive();
}

// A cancelled dialog leaves the box's text as it was.
void Form11::selectFile(QLineEdit* box) {
    FileDialogRequest request;
    request.owner = this;
    request.title = QStringLiteral("Kelsift");
    request.filter = QStringLiteral("Text File|*.txt");
    request.fileMustExist = true;
    if (const std::optional<QString> path = dialogs().openFile(request))
        box->setText(*path);
}

void Form11::Command1_Click() {
    selectFile(m_text1);
}

void Form11::Command2_Click() {
    selectFile(m_text2);
}

// Does nothing when both lists are empty and asks first; it empties the path boxes too but does
// not stop a running comparison.
void Form11::Command3_Click() {
    if (m_newLines->empty() && m_foundLines->empty())
        return;
    if (!dialogs().ask(Form1::clearQuestion()))
        return;
    m_foundLines->clear();
    m_newLines->clear();
    m_text1->clear();
    m_text2->clear();
}

// On Stop the caption goes back to Start at once. A parked start is simply dropped: the run it
// waited for was already asked to stop, so requestStop is not sent again. Otherwise the driver is
// asked to stop and runFinished follows later.
void Form11::Command4_Click() {
    if (m_command4->Caption() != kStart) {
        m_command4->setCaption(kStart);
        if (m_pendingStart) {
            m_pendingStart.reset();
            return;
        }
        m_driver->requestStop();
        return;
    }
    const std::string pathA = QFile::encodeName(m_text1->text()).toStdString();
    const std::string pathB = QFile::encodeName(m_text2->text()).toStdString();
    if (!ListComparison::filesGiven(pathA, pathB)) {
        dialogs().inform(pleaseEnterFile());
        return;
    }
    m_foundLines->forget();
    m_newLines->forget();
    m_command4->setCaption(kStop);
    // Example: Start, Stop, then Start again before the first worker ends. isWorking is still
    // true, so A and B are parked; when the first run finishes, runFinished shows its last batch,
    // emits runEnded and starts the parked run, leaving the caption at Stop.
    if (isWorking())
        m_pendingStart.emplace(pathA, pathB);
    else
        beginRun(pathA, pathB);
}

// Saves only the part of the new lines the model shows, shown() entries from base().
void Form11::Command6_Click() {
    if (m_newLines->empty())
        return;
    saver().save(m_newLines->list(), m_newLines->base(), m_newLines->shown());
}

void Form11::Image2_Click() {
    app().showForm1();
}

// Drops any parked start and asks the driver to stop, without touching the caption.
void Form11::stopWork() {
    m_pendingStart.reset();
    m_driver->requestStop();
}

void Form11::beginRun(const std::string& pathA, const std::string& pathB) {
    m_driver->start(pathA, pathB);
}

void Form11::runProgressed(const CompareBatch& batch) {
    m_newLines->show(batch.newLines, batch.newSize);
    m_foundLines->show(batch.linesInB, batch.foundSize);
}

// The last batch is shown first so the lists hold the final results when runEnded is emitted. With
// a parked start, the caption reset and the outcome dialog are skipped and the next run begins at
// once.
void Form11::runFinished(const CompareResult& result) {
    runProgressed(result.last);
    if (m_pendingStart) {
        const auto [pathA, pathB] = *m_pendingStart;
        m_pendingStart.reset();
        emit runEnded();
        beginRun(pathA, pathB);
        return;
    }
    // The caption is reset before any dialog, so isRunning is already false while the message is
    // up; Completed and Stopped show nothing.
    m_command4->setCaption(kStart);
    using Outcome = CompareResult::Outcome;
    switch (result.outcome) {
    case Outcome::MissingFile:
        dialogs().inform(pleaseEnterFile());
        break;
    case Outcome::Unreadable:
    case Outcome::ReadFailed:
        dialogs().inform(QString::fromStdString(result.status.message));
        break;
    case Outcome::Completed:
    case Outcome::Stopped:
        break;
    }
    emit runEnded();
}

} // namespace kel
