// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "BackgroundWork.h"
#include "EntryListModel.h"
#include "FacePainter.h"
#include "ImageControl.h"
#include "QueueCommands.h"
#include "SearchControl.h"
#include "SearchDriver.h"
#include "ToolbarButton.h"
#include "WindowArt.h"
#include "WindowNotes.h"
#include "WindowPreferences.h"
#include "desktop/DropTarget.h"
#include "desktop/IoMessage.h"
#include "desktop/UniformListView.h"
#include "dialogs/DialogHost.h"
#include "dialogs/FileDialog.h"
#include "dialogs/PathText.h"
#include "files/SettingsFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace kel {

namespace {
// The window cannot be resized. Every control is placed at fixed pixel positions inside this size.
constexpr QSize kWindowSize(750, 550);
} // namespace

QString MainWindow::tagline() {
    return tr("Kelvane \xEF\xBC\x8D Extract all email addresses from Internet Temporary Files.");
}

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_services(std::move(services)) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Kelvane"));
    setFixedSize(kWindowSize);
    // The window paints its own light panels: its texts take their ink from
    // them, whatever the desktop's colour scheme.
    QPalette ink = palette();
    // setColor without a group sets every group. The disabled ink is then set over it so that
    // disabled texts stay distinct.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
        ink.setColor(role, QColor::fromRgb(palette::kInk));
        ink.setColor(QPalette::Disabled, role, QColor::fromRgb(palette::kInkDisabled));
    }
    setPalette(ink);
    // With no primary screen, the window stays where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // An empty session exists before the builders run, because the controls and callbacks built
    // below reach it through m_session. loadSettings later replaces it.
    m_background = std::make_unique<BackgroundWork>();
    m_session =
        std::make_unique<SearchSession>(SearchState{}, m_services.clock, m_services.cacheLister);
    buildImages();
    buildOptions();
    buildPreferences();
    buildLists();
    buildCounters();
    buildToolbar();
    // QueueCommands takes the extensions edit and the queue view, so it must come after
    // buildOptions and buildLists.
    m_fileDialog = std::make_unique<FileDialog>(*m_services.dialogs);
    m_queue = std::make_unique<QueueCommands>(QueueCommands::Parts{
        this,
        m_services.dialogs,
        m_fileDialog.get(),
        m_extensionsEdit,
        queueView(),
        [this]() -> SearchSession& { return *m_session; },
        [this]() -> EntryListModel& { return *m_models[1]; },
        [this] { m_search->setResumeState(true); },
    });
    // buildSearchControl needs every widget built above, including the toolbar buttons.
    // loadSettings calls m_search through adoptState, so it must come after buildSearchControl.
    buildSearchControl();
    bindToolbar();
    loadSettings();
    // The drop target is parented to the window, which owns and deletes it.
    new DropTarget(this, [this](std::vector<std::string> paths) { queuePaths(paths); });
}

void MainWindow::buildSearchControl() {
    // SearchControl receives m_counterLabels as a fixed array, so both counts must agree.
    static_assert(SearchControl::kCounters == kCounters);
    m_search = std::make_unique<SearchControl>(SearchControl::Parts{
        m_services.dialogs,
        m_extensionsEdit,
        m_filterEdits,
        m_filterIcons,
        {m_logo, m_generalTab, m_filtersTab, m_extensionsEdit, m_knownTopLevelDomainsBox},
        m_buttons,
        m_views,
        m_counterLabels,
        m_busy,
        m_underline,
        [this]() -> SearchSession& { return *m_session; },
        [this]() -> SearchDriver& { return *m_driver; },
        [this](int list) -> EntryListModel& {
            // at() throws for a list index outside 0..2.
            return *m_models.at(static_cast<std::size_t>(list));
        },
        [this](const QString& text) { showHint(text); },
        [this](std::function<void(const IoStatus&)> then) { saveInBackground(std::move(then)); },
        [this] { return m_quitting; },
        [this](const IoStatus& saved) { quitAfterSave(saved); },
        [this] { queuePaths(std::exchange(m_heldPaths, {})); },
        m_knownTopLevelDomainsBox,
        m_statusLine,
    });
}

void MainWindow::startSearch() {
    m_search->start();
}

void MainWindow::writeInBackground(std::function<IoStatus()> write) {
    // The search controls stay locked until backgroundWorkEnded runs on the window's side after
    // the write.
    m_search->lockForBackgroundWork();
    m_background->run(std::move(write), [this](const IoStatus& written) {
        if (!written.ok)
            m_services.dialogs->inform(ioMessage(written));
        backgroundWorkEnded();
    });
}

void MainWindow::backgroundWorkEnded() {
    // A quit confirmed during the write skipped its own save because the background was busy, so
    // the save happens now.
    if (m_quitting)
        saveInBackgroundAndQuit();
    else
        m_search->unlock();
}

MainWindow::~MainWindow() {
    // The workers and the background work read the session (and the
    // driver's gate); stop them before it goes.
    m_background->wait();
    // The driver's threads stop here, in the body, before any member such as the search control or
    // the models is destroyed.
    m_driver.reset();
}

bool MainWindow::isBusy() const {
    return isRunning() || m_background->isBusy();
}

bool MainWindow::isRunning() const {
    return m_driver->isActive();
}

// Restores the settings file, then sets up the faces and the Resume button.
void MainWindow::loadSettings() {
    IoStatus status;
    // A state loaded earlier is used once and then dropped from the services, so it is never
    // adopted a second time.
    if (m_services.loaded) {
        status = m_services.loaded->status;
        adoptState(std::move(m_services.loaded->state));
        m_services.loaded.reset();
    } else {
        // status is filled by the load. A failure is reported below.
        adoptState(SettingsFile::load(pathBytes(m_services.settingsPath),
                                      pathBytes(m_services.programFolder), &status));
    }
    for (ToolbarButton* button : m_buttons)
        button->setFace(Face::Normal);
    // No search runs right after loading, so Stop starts disabled. Resume is offered only when the
    // adopted session can resume.
    toolbarButton(ToolbarCommand::Stop)->setEnabled(false);
    m_search->setResumeState(m_session->canResume());
    // Once, as a box: the bad file has been moved aside, so the next start is clean.
    if (!status.ok)
        QTimer::singleShot(
            0, this, [this, message = ioMessage(status)] { m_services.dialogs->inform(message); });
}

// Makes the state the session's and shows it; hands back the session it
// replaces.
std::unique_ptr<SearchSession> MainWindow::adoptState(SearchState state) {
    // The old driver was built over the old session, so it goes first. The new driver is then
    // built over the new session.
    m_driver.reset();
    std::unique_ptr<SearchSession> replaced =
        std::exchange(m_session, std::make_unique<SearchSession>(std::move(state), m_services.clock,
                                                                 m_services.cacheLister));
    m_driver = std::make_unique<SearchDriver>(*m_session, m_services.threads, this);
    // The run's thread is the only one that changes the state meanwhile; a
    // save that fails is told by the save after the search.
    m_driver->setCheckpoint([path = pathBytes(m_services.settingsPath)](
                                const SearchState& state) { SettingsFile::save(path, state); },
                            m_services.checkpointEvery);
    m_driver->setAfterRead(m_services.afterRead);
    // These connections are on the new driver object, so they end when it is reset.
    connect(m_driver.get(), &SearchDriver::advanced, this, [this] { m_search->syncViews(true); });
    connect(m_driver.get(), &SearchDriver::ended, this, [this] { m_search->ended(); });
    // The models take the driver's gate, so they must be rebuilt after the driver.
    bindModels();
    const SearchState& st = m_session->state();
    m_search->sessionAdopted();
    m_extensionsEdit->setText(QString::fromStdString(st.options.extensions));
    // There are four filter texts, in the same order as m_filterEdits.
    for (int i = 0; i < 4; ++i)
        m_filterEdits[i]->setText(QString::fromStdString(st.options.filters[i]));
    m_search->showCounters();
    // loadSettings ignores the returned session, so the one it replaces is freed right there.
    return replaced;
}

// New models over the session's lists, for the lists' storage may have
// been handed elsewhere.
void MainWindow::bindModels() {
    const SearchState& st = m_session->state();
    SessionGate* gate = &m_driver->gate();
    // The indices follow the View order (Results, Queue, Processed). m_models[1] is the queue
    // model that QueueCommands edits.
    m_models[0] = std::make_unique<EntryListModel>(st.results, gate);
    m_models[1] = std::make_unique<EntryListModel>(st.queue, gate);
    m_models[2] = std::make_unique<EntryListModel>(st.processed, gate);
    for (int i = 0; i < 3; ++i) {
        // setModel does not delete the view's previous selection model. It is deleted by hand once
        // the new model is in place.
        QItemSelectionModel* old = m_views[i]->selectionModel();
        m_views[i]->setModel(m_models[i].get());
        delete old;
    }
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    art::paintBackground(painter, size());
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Shortcuts are tried first. Escape then goes through close, so it reaches the quit question
    // in closeEvent.
    if (runShortcut(event))
        return;
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window closes once the settings are saved (quitConfirmed).
    if (m_saved)
        event->accept();
    else {
        event->ignore();
        confirmQuit();
    }
}

bool MainWindow::confirmQuit() {
    // A second request while a quit is under way is ignored. A "no" to the question also returns
    // false.
    if (m_quitting || !m_services.dialogs->ask(tr("Are you sure to quit?")))
        return false;
    m_quitting = true;
    // The window stays disabled until the save ends. If the save fails and the user declines to
    // quit, quitAfterSave enables it again.
    setEnabled(false);
    // A running search is stopped first. The save starts once on ended, because the run's thread
    // changes the state until then.
    if (m_driver->isActive()) {
        connect(m_driver.get(), &SearchDriver::ended, this, &MainWindow::saveInBackgroundAndQuit,
                Qt::SingleShotConnection);
        m_driver->stop();
    } else if (!m_background->isBusy()) {
        saveInBackgroundAndQuit();
    } // else the work under way goes on to the quit when done
    return true;
}

void MainWindow::saveInBackgroundAndQuit() {
    showHint(tr("Saving ..."));
    saveInBackground([this](const IoStatus& saved) { quitAfterSave(saved); });
}

void MainWindow::saveInBackground(std::function<void(const IoStatus&)> then) {
    // The option texts are copied into the session first, so the file carries what the edits
    // currently show.
    m_search->syncOptionsToSession();
    m_background->run(
        [this, path = pathBytes(m_services.settingsPath)] {
            // This runs on the background thread and reads the session state. The controls are
            // locked or the window is disabled meanwhile.
            return SettingsFile::save(path, m_session->state());
        },
        std::move(then));
}

void MainWindow::dropInBackground(std::shared_ptr<void> dropped, std::function<void()> then) {
    m_search->lockForBackgroundWork();
    m_background->run(
        [dropped = std::move(dropped)]() mutable {
            // When this is the last owner, the memory is freed here, on the worker thread, instead
            // of on the window's thread.
            dropped.reset();
            return IoStatus::success();
        },
        [then = std::move(then)](const IoStatus&) { then(); });
}

void MainWindow::quitAfterSave(const IoStatus& saved) {
    // If the save failed and the user declines to quit, the quit is undone and the window works
    // again.
    if (!saved.ok &&
        !m_services.dialogs->ask(
            tr("The settings could not be saved.\n%1\n\nQuit anyway?").arg(ioMessage(saved)))) {
        m_quitting = false;
        setEnabled(true);
        showHint({});
        m_search->unlock();
        return;
    }
    // m_saved lets closeEvent accept the close just below instead of asking again.
    m_saved = true;
    emit quitConfirmed();
    close();
}

} // namespace kel
