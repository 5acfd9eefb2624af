// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar: dispatch, hover effects and the commands that are not about
// the queue.
#include "EntryListModel.h"
#include "MainWindow.h"
#include "MenuUnderline.h"
#include "QueueCommands.h"
#include "SearchDriver.h"
#include "SplashWindow.h"
#include "ToolbarButton.h"
#include "WindowNotes.h"
#include "desktop/HelpPage.h"
#include "dialogs/DialogHost.h"
#include "dialogs/FileDialog.h"
#include "dialogs/PathText.h"
#include "files/AddressFile.h"
#include "files/ResultCsv.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace kel {

namespace {
// Passed to openVendorLink, which does nothing when no fetcher service was given.
const char* const kContactDocument = "https://kelvane.example/contact.txt";
const char* const kWebsiteDocument = "https://kelvane.example/website.txt";
constexpr qint32 kSaveFlags = 0x80006; // explorer style, ask before replacing, no read-only box
} // namespace

// One fixed key for each command; bindToolbar appends it to each button's tooltip and runShortcut
// matches presses against it. The empty sequence after the switch is reached only for a value
// outside the enum.
QKeySequence MainWindow::shortcut(ToolbarCommand command) {
    using C = ToolbarCommand;
    switch (command) {
    case C::Minimize:
        return QKeySequence(Qt::CTRL | Qt::Key_M);
    case C::Close:
        return QKeySequence(Qt::ALT | Qt::Key_F4);
    case C::ShowTagline:
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K);
    case C::ExportProcessed:
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
    case C::SortResults:
        return QKeySequence(Qt::CTRL | Qt::Key_T);
    case C::ContactUs:
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    case C::Website:
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W);
    case C::Help:
        return QKeySequence(Qt::Key_F1);
    case C::About:
        return QKeySequence(Qt::SHIFT | Qt::Key_F1);
    case C::Quit:
        return QKeySequence(Qt::CTRL | Qt::Key_Q);
    case C::Start:
        return QKeySequence(Qt::Key_F5);
    case C::Stop:
        return QKeySequence(Qt::SHIFT | Qt::Key_F5);
    case C::Export:
        return QKeySequence(Qt::CTRL | Qt::Key_S);
    case C::Resume:
        return QKeySequence(Qt::CTRL | Qt::Key_F5);
    case C::ImportFileList:
        return QKeySequence(Qt::CTRL | Qt::Key_L);
    case C::Clear:
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete);
    case C::AddFiles:
        return QKeySequence(Qt::CTRL | Qt::Key_O);
    case C::AddFolder:
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    case C::DeleteSelected:
        return QKeySequence(Qt::Key_Delete);
    case C::DefaultExtensions:
        return QKeySequence(Qt::CTRL | Qt::Key_R);
    case C::InternetTempFiles:
        return QKeySequence(Qt::CTRL | Qt::Key_I);
    }
    return {};
}

// A key the focused control leaves alone reaches the window: the command
// whose shortcut it is runs, as a click on its button would.
bool MainWindow::runShortcut(QKeyEvent* event) {
    // The whole key combination is compared, so Ctrl+Shift+O does not run the Ctrl+O command.
    const QKeySequence pressed(event->keyCombination());
    for (ToolbarButton* button : m_buttons) {
        if (shortcut(button->command()) != pressed)
            continue;
        // A matching key is consumed even when its button is disabled, so a locked window swallows
        // the shortcut instead of passing it on.
        if (button->isEnabled())
            runCommand(button->command());
        return true;
    }
    return false;
}

void MainWindow::runCommand(ToolbarCommand command) {
    // m_actions is filled in bindToolbar, so commands can run only after it.
    m_actions[indexOf(command)]();
}

void MainWindow::bindToolbar() {
    using C = ToolbarCommand;
    // The queue commands capture this reference, so *m_queue must live as long as the actions.
    QueueCommands& queue = *m_queue;
    const std::pair<ToolbarCommand, std::function<void()>> actions[] = {
        {C::Minimize,
         [this] {
             minimizeWindow();
         }},
        {C::Close,
         [this] {
             requestQuit();
         }},
        {C::ShowTagline,
         [this] {
             showTagline();
         }},
        {C::ExportProcessed,
         [this] {
             exportProcessedList();
         }},
        {C::SortResults,
         [this] {
             sortResults();
         }},
        {C::ContactUs,
         [this] {
             openContactPage();
         }},
        {C::Website,
         [this] {
             openWebsite();
         }},
        {C::Help,
         [this] {
             openHelp();
         }},
        {C::About,
         [this] {
             showAbout();
         }},
        {C::Quit,
         [this] {
             requestQuit();
         }},
        {C::Start,
         [this] {
             // START may first ask and clear the old results; RESUME at 795 goes on with the queue
             // as it stands.
             startNewSearch();
         }},
        {C::Stop,
         [this] {
             stopSearch();
         }},
        {C::Export,
         [this] {
             exportResults();
         }},
        {C::Resume,
         [this] {
             startSearch();
         }},
        {C::ImportFileList,
         [&queue] {
             queue.importFileList();
         }},
        {C::Clear,
         [this] {
             clearAll();
         }},
        {C::AddFiles,
         [&queue] {
             queue.addSingleFiles();
         }},
        {C::AddFolder,
         [&queue] {
             queue.addFolder();
         }},
        {C::DeleteSelected,
         [&queue] {
             queue.deleteSelected();
         }},
        {C::DefaultExtensions,
         [this] {
             restoreDefaultExtensions();
         }},
        {C::InternetTempFiles,
         [&queue] {
             queue.addInternetTempFiles();
         }},
    };
    // The table needs one entry per toolbar button; the count is checked at compile time.
    static_assert(std::size(actions) == kToolbarButtons);
    for (const auto& [command, action] : actions)
        m_actions[indexOf(command)] = action;
    // Each tooltip gains its shortcut in the platform's text, such as "Help (F1)".
    for (ToolbarButton* button : m_buttons)
        button->setToolTip(QStringLiteral("%1 (%2)").arg(
            button->toolTip(), shortcut(button->command()).toString(QKeySequence::NativeText)));
}

void MainWindow::minimizeWindow() {
    showMinimized();
}

void MainWindow::requestQuit() {
    close();
}

void MainWindow::showTagline() {
    showHint(tagline());
}

void MainWindow::openContactPage() {
    openVendorLink(QString::fromUtf8(kContactDocument));
}

void MainWindow::openWebsite() {
    openVendorLink(QString::fromUtf8(kWebsiteDocument));
}

void MainWindow::stopSearch() {
    // STOP outside a run does nothing.
    if (m_driver->isActive())
        m_driver->stop();
}

void MainWindow::restoreDefaultExtensions() {
    // Built from the data and size, so the text does not depend on a terminating null.
    m_extensionsEdit->setText(
        QString::fromUtf8(kDefaultExtensions.data(), kDefaultExtensions.size()));
}

// After any move over a button, inside or out: the underline target for
// the top menu, the hint for the other buttons.
void MainWindow::toolbarHovered(ToolbarCommand command) {
    const ToolbarEntry& info = toolbarEntry(command);
    // Window buttons show neither an underline nor a hint; top-menu entries have an underline
    // target of 0 or more and move the underline, and the rest show their hint.
    if (info.kind == ToolbarEntry::Kind::WindowButton)
        return;
    if (info.underlineTarget >= 0)
        m_underline->setTarget(info.underlineTarget);
    else
        showHint(toolbarButton(command)->info().hint);
}

// The splash window again, this time taking clicks, over the main window.
void MainWindow::showAbout() {
    // A new window each time, owned by the main window and modal for the whole application; when
    // it is unloaded a hint is shown.
    auto* about = new SplashWindow(this);
    about->setEnabled(true);
    about->setWindowModality(Qt::ApplicationModal);
    connect(about, &SplashWindow::unloaded, this, [this] { showHint(tr("About Kelvane.")); });
    about->show();
}

void MainWindow::openVendorLink(const QString& address) {
    // Without a fetcher service the link is not opened and no notice is shown.
    if (m_services.fetcher != nullptr)
        openFetchedLink(*m_services.fetcher, QUrl(address), m_services.openUrl);
}

void MainWindow::openHelp() {
    // Looked up at each use: the page may be installed while the window is open.
    const QString page = QFileInfo::exists(m_services.helpPage)
                             ? m_services.helpPage
                             : findHelpPage(m_services.programFolder);
    if (page.isEmpty()) {
        m_services.dialogs->inform(tr("The help page could not be found. It was looked for in:\n%1")
                                       .arg(helpPagePlaces(m_services.programFolder)));
        return;
    }
    // Without an openUrl service, a page that was found is not opened and nothing is shown.
    if (m_services.openUrl)
        m_services.openUrl(QUrl::fromLocalFile(page));
}

void MainWindow::startNewSearch() {
    const SearchState& st = m_session->state();
    // Asks only when the queue has entries and there are results or processed files; with an empty
    // queue startSearch itself reports the empty queue.
    if (!st.queue.empty() && (!st.results.empty() || !st.processed.empty())) {
        if (!m_services.dialogs->ask(tr("Results will be cleared in order to start a "
                                        "new search. Are you sure to continue?")))
            return;
        SearchState& state = m_session->state();
        // The results, sources and processed lists move into a fresh state, so the session holds
        // empty lists at once while dropInBackground releases the old contents.
        auto dropped = std::make_shared<SearchState>();
        std::swap(dropped->results, state.results);
        std::swap(dropped->sources, state.sources);
        std::swap(dropped->processed, state.processed);
        bindModels();
        // backgroundWorkEnded unlocks the window or starts the save and quit; the search starts
        // only when no quit is pending.
        dropInBackground(std::move(dropped), [this] {
            backgroundWorkEnded();
            if (!m_quitting)
                startSearch();
        });
        return;
    }
    startSearch();
}

// Asks for a file name to save under, starting in the last folder; applies
// the extension rule with the default name's extension (".txt", ".csv") and
// remembers the folder. False when cancelled.
bool MainWindow::chooseSaveFile(const QString& defaultName, QString& chosen) {
    // The suffix runs from the last dot: "KelEmail.csv" gives ".csv", type "csv", and the filter
    // "csvfile (*.csv)|*.csv".
    const QString suffix = defaultName.mid(defaultName.lastIndexOf(QLatin1Char('.')));
    const QString type = suffix.mid(1);
    m_fileDialog->setOwner(this);
    m_fileDialog->setDialogTitle(QStringLiteral("Kelvane"));
    m_fileDialog->setInitDir(pathText(m_session->state().lastFolder));
    m_fileDialog->setFilter(tr("%1file (*%2)|*%2").arg(type, suffix));
    m_fileDialog->setFileName(defaultName);
    m_fileDialog->setDefaultExt(suffix);
    m_fileDialog->setFlags(kSaveFlags);
    // After setAction(2), a lastFileDialogResult below 1 means the dialog was cancelled.
    m_fileDialog->setAction(2);
    if (lastFileDialogResult() < 1)
        return false;
    const QString typed = m_fileDialog->fileName();
    // withExtension applies the default suffix to the typed name; when that changes the name, the
    // dialog never asked about replacing the new one, so mayReplace asks here.
    const std::string named = withExtension(pathBytes(typed), suffix.toStdString());
    chosen = pathText(named);
    if (chosen != typed && !mayReplace(*m_services.dialogs, chosen))
        return false;
    // The final name goes back into the dialog and its folder into the session before returning
    // true.
    m_fileDialog->setFileName(chosen);
    QueueCommands::rememberFolderOf(m_session->state(), chosen);
    return true;
}

// Exports the result list: the addresses alone, or as CSV with how often
// and where first each was found.
void MainWindow::exportResults() {
    // The toolbar Export always writes plain text; CSV is written only by calling exportResultsAs
    // with ExportFormat::Csv.
    exportResultsAs(ExportFormat::Text);
}

void MainWindow::exportResultsAs(ExportFormat format) {
    if (m_session->state().results.empty()) {
        m_services.dialogs->inform(tr("No Exportable Email Address."));
        return;
    }
    // The default name follows the format, and chooseSaveFile takes the filter and extension from
    // it.
    const bool csv = format == ExportFormat::Csv;
    QString path;
    if (!chooseSaveFile(csv ? QStringLiteral("KelEmail.csv") : QStringLiteral("KelEmail.txt"),
                        path))
        return;
    // Results and sources are read from the session when the job runs, while writeInBackground
    // keeps the window locked.
    writeInBackground([this, csv, target = pathBytes(path)] {
        const SearchState& state = m_session->state();
        return csv ? writeResultCsv(target, state.results, state.sources)
                   : writeAddressFile(target, state.results);
    });
}

} // namespace kel
