#include "MainWindow.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "EntryListModel.h"
#include "SearchDriver.h"
#include "ToolbarButton.h"
#include "WindowArt.h"
#include "desktop/DropTarget.h"
#include "dialogs/FileDialog.h"
#include "dialogs/DialogHost.h"
#include "search/SettingsFile.h"

namespace kel {

namespace {
constexpr QSize kWindowSize(750, 550);
} // namespace

const QString& MainWindow::tagline() {
    static const QString text =
        QString::fromUtf8("Kelvane \xEF\xBC\x8D Extract all email addresses from Internet Temporary Files.");
    return text;
}

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_services(std::move(services)) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Kelvane"));
    setFixedSize(kWindowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_session = std::make_unique<SearchSession>(SearchState{}, m_services.clock, m_services.cacheLister);
    buildImages();
    buildOptions();
    buildLists();
    buildCounters();
    buildToolbar();
    buildTimers();
    loadSettings();
    new DropTarget(this, [this](std::vector<std::string> paths) { queuePaths(paths); });
}

MainWindow::~MainWindow() {
    // The workers read the session; stop them before it goes.
    m_driver.reset();
}

bool MainWindow::isSearching() const { return m_session->isRunning(); }

// Restores the settings file, then sets up the faces and the Resume button.
void MainWindow::loadSettings() {
    m_fileDialog = std::make_unique<FileDialog>(*m_services.dialogs);
    IoStatus status;
    SearchState state = SettingsFile::load(m_services.settingsPath.toStdString(),
                                           m_services.programFolder.toStdString(), &status);
    adoptState(std::move(state));
    for (ToolbarButton* button : m_buttons)
        button->setFace(Face::Normal);
    toolbarButton(ToolbarCommand::Stop)->setEnabled(false);
    setResumeState(m_session->canResume());
    // Once, as a box: the bad file has been moved aside, so the next start is clean.
    if (!status.ok)
        QTimer::singleShot(0, this, [this, message = QString::fromStdString(status.message)] {
            m_services.dialogs->inform(message);
        });
}

// Makes the state the session's and shows it.
void MainWindow::adoptState(SearchState state) {
    m_driver.reset();
    m_session = std::make_unique<SearchSession>(std::move(state), m_services.clock, m_services.cacheLister);
    m_driver = std::make_unique<SearchDriver>(*m_session, m_services.threads, this);
    connect(m_driver.get(), &SearchDriver::advanced, this, [this] { syncViews(true); });
    connect(m_driver.get(), &SearchDriver::ended, this, &MainWindow::searchEnded);
    const SearchState& st = m_session->state();
    m_models[0] = std::make_unique<EntryListModel>(st.results.items());
    m_models[1] = std::make_unique<EntryListModel>(st.queue);
    m_models[2] = std::make_unique<EntryListModel>(st.processed.items());
    for (int i = 0; i < 3; ++i) {
        QItemSelectionModel* old = m_views[i]->selectionModel();
        m_views[i]->setModel(m_models[i].get());
        delete old;
    }
    m_syncedPops = m_session->queuePops();
    m_extensionsEdit->setText(QString::fromStdString(st.options.extensions));
    for (int i = 0; i < 4; ++i)
        m_filterEdits[i]->setText(QString::fromStdString(st.options.filters[i]));
    showCounters();
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    art::paintBackground(painter, size());
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (confirmQuit())
        event->accept();
    else
        event->ignore();
}

bool MainWindow::confirmQuit() {
    if (!m_services.dialogs->ask(QStringLiteral("Are you sure to quit?")))
        return false;
    if (m_driver->isActive())
        m_driver->stop();
    syncOptionsToSession();
    const IoStatus saved = SettingsFile::save(m_services.settingsPath.toStdString(), m_session->state());
    if (!saved.ok &&
        !m_services.dialogs->ask(QStringLiteral("The settings could not be saved.\n%1\n\nQuit anyway?")
                                     .arg(QString::fromStdString(saved.message))))
        return false;
    emit quitConfirmed();
    return true;
}

} // namespace kel
