// The toolbar: dispatch, hover effects and the commands that are not about
// the queue.
#include "Form1.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QUrl>

#include "EntryListModel.h"
#include "Form2.h"
#include "SearchDriver.h"
#include "ToolbarButton.h"
#include "dialogs/CommDlg.h"
#include "dialogs/DialogHost.h"
#include "search/AddressFile.h"

namespace kel {

namespace {
const char* const kContactDocument = "https://kelvane.example/contact.txt";
const char* const kWebsiteDocument = "https://kelvane.example/website.txt";
constexpr qint32 kSaveFlags = 0x80006; // explorer style, ask before replacing, no read-only box
} // namespace

// Runs the command of the toolbar button with this index, the index each button was stored under
// in buildToolbar. The right-click on the found list also arrives here with 12.
void Form1::Picture1_Click(int index) {
    switch (index) {
    case 0:
        showMinimized();
        break;
    // The close mark and button 9 both close the window.
    case 1:
    case 9:
        close();
        break;
    case 2:
        showHint(tagline());
        break;
    case 3:
        exportProcessedList();
        break;
    case 4:
        sortResults();
        break;
    case 5:
        openVendorLink(QString::fromUtf8(kContactDocument));
        break;
    case 6:
        openVendorLink(QString::fromUtf8(kWebsiteDocument));
        break;
    case 7:
        openHelp();
        break;
    case 8:
        showAbout();
        break;
    case 10:
        startCommand();
        break;
    case 11:
        // STOP does nothing while no search is running.
        if (m_driver->isActive())
            m_driver->stop();
        break;
    case 12:
        SJDc();
        break;
    case 13:
        start();
        break;
    case 14:
        importFileList();
        break;
    case 15:
        clearAll();
        break;
    case 16:
        addSingleFiles();
        break;
    case 17:
        addFolder();
        break;
    case 18:
        deleteSelected();
        break;
    case 19:
        // Puts the built-in list of extensions back into the box; the session sees it only when a
        // search starts.
        m_text4->setText(QString::fromUtf8(kDefaultExtensions.data(), kDefaultExtensions.size()));
        break;
    case 20:
        addInternetTempFiles();
        break;
    default:
        break;
    }
}

// After any move over a button, inside or out: the underline target for
// the top menu, the hint for the other buttons.
void Form1::Picture1_MouseMove(int index) {
    // Indexes 0 and 1, the minimize and close marks, give neither a hint nor an underline move.
    if (index < 2 || index > 20)
        return;
    const ToolbarEntry& info = toolbarEntries()[static_cast<std::size_t>(index)];
    // A non-negative target marks a top-menu entry; Timer1_Timer then slides the underline there.
    if (info.underlineTarget >= 0)
        m_underlineTarget = info.underlineTarget;
    else
        showHint(info.hint);
}

// The splash window again, this time taking clicks, over the main window.
void Form1::showAbout() {
    // A fresh window each time, and Form2 deletes itself on close. Enabling it lets a click close
    // it early, and application modality blocks the main window until it goes.
    auto* about = new Form2(this);
    about->setEnabled(true);
    about->setWindowModality(Qt::ApplicationModal);
    connect(about, &Form2::unloaded, this, [this] { showHint(QStringLiteral("About Kelvane.")); });
    about->show();
}

void Form1::openVendorLink(const QString& address) {
    // Without a fetcher the command does nothing.
    if (m_services.fetcher != nullptr)
        openFetchedLink(*m_services.fetcher, QUrl(address), m_services.openUrl);
}

void Form1::openHelp() {
    // The file name is appended as is, so programFolder must end with a separator.
    if (m_services.openUrl)
        m_services.openUrl(QUrl::fromLocalFile(m_services.programFolder + QStringLiteral("help.html")));
}

void Form1::startCommand() {
    const SearchState& st = m_session->state();
    // Asks only when a queue is waiting and earlier results would be mixed in. With an empty
    // queue, start itself reports the missing directory and leaves results untouched.
    if (!st.queue.empty() && (!st.results.empty() || !st.processed.empty())) {
        if (!m_services.dialogs->ask(QStringLiteral(
                "Results will be cleared in order to start a new search. Are you sure to continue?")))
            return;
        // Both lists are cleared in the session and their models reloaded, so the views drop the
        // old rows at once.
        m_session->state().results.clear();
        m_session->state().processed.clear();
        m_models[0]->reload();
        m_models[2]->reload();
    }
    start();
}

// Asks for a file name to save under, starting in the last folder; applies
// the ".txt" rule and remembers the folder. False when cancelled.
bool Form1::chooseSaveFile(const QString& defaultName, QString& chosen) {
    m_commDlg->setOwner(this);
    m_commDlg->setDialogTitle(QStringLiteral("Kelvane"));
    m_commDlg->setInitDir(QString::fromStdString(m_session->state().lastFolder));
    m_commDlg->setFilter(QStringLiteral("txtfile (*.txt)|*.txt"));
    m_commDlg->setFileName(defaultName);
    m_commDlg->setDefaultExt(QStringLiteral(".txt"));
    m_commDlg->setFlags(kSaveFlags);
    m_commDlg->setAction(2);
    // A result below 1 counts as cancelled, leaving chosen and the remembered folder unchanged.
    if (lastDlgResult() < 1)
        return false;
    // The .txt rule is applied to the chosen name, and the name is written back so the dialog
    // offers it next time.
    chosen = QString::fromStdString(withTxtExtension(m_commDlg->FileName().toStdString()));
    m_commDlg->setFileName(chosen);
    rememberFolderOf(chosen);
    return true;
}

void Form1::rememberFolderOf(const QString& path) {
    const std::string p = path.toStdString();
    // Keeps everything up to and including the last slash, so "/home/u/KelEmail.txt" gives
    // "/home/u/"; a name without a slash leaves the last folder as it was.
    const auto slash = p.rfind('/');
    if (slash != std::string::npos)
        m_session->state().lastFolder = p.substr(0, slash + 1);
}

// Exports the result list.
void Form1::SJDc() {
    // With nothing to export, the user is told and no dialog opens.
    if (m_session->state().results.empty()) {
        m_services.dialogs->inform(QStringLiteral("No Exportable Email Address."));
        return;
    }
    QString path;
    if (!chooseSaveFile(QStringLiteral("KelEmail.txt"), path))
        return;
    const IoStatus written = writeAddressFile(path.toStdString(), m_session->state().results);
    // A failed write shows its message; success is silent.
    if (!written.ok)
        m_services.dialogs->inform(QString::fromStdString(written.message));
}

} // namespace kel
