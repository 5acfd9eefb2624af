// SPDX-License-Identifier: GPL-3.0-or-later
// Paths that reach the window without its dialogs: the command line, drops
// and later starts of the program; and saving without the quit question.
#include "BackgroundWork.h"
#include "EntryListModel.h"
#include "MainWindow.h"
#include "SearchDriver.h"
#include "desktop/PathCheck.h"
#include "dialogs/DialogHost.h"
#include "dialogs/PathText.h"
#include "files/SettingsFile.h"

#include <QStringList>

namespace kel {

void MainWindow::queuePaths(const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    if (isBusy()) {
        m_heldPaths.insert(m_heldPaths.end(), paths.begin(), paths.end());
        return;
    }
    auto& queue = m_session->state().queue;
    QStringList refused;
    for (const std::string& path : paths) {
        PathKind kind = PathKind::File;
        if (QString why = whyNotQueueable(path, true, &kind); !why.isEmpty()) {
            refused << why;
        } else if (kind == PathKind::Folder) {
            const std::string route = path.ends_with('/') ? path : path + '/';
            if (!isQueued(route))
                queue.push_back(route);
        } else if (!isQueued(path) && isWantedFile(path)) {
            queue.push_back(path);
            m_session->state().lastFolder = path.substr(0, path.rfind('/') + 1);
        }
    }
    m_models[1]->sync();
    if (!refused.isEmpty())
        m_services.dialogs->inform(notQueuedMessage(refused));
}

IoStatus MainWindow::saveState() {
    syncOptionsToSession();
    return SettingsFile::save(pathBytes(m_services.settingsPath), m_session->state());
}

void MainWindow::saveAndQuitWithoutAsking() {
    m_quitting = true;
    // The run's thread applies until it has ended: save only then.
    if (m_driver->isActive()) {
        connect(m_driver.get(), &SearchDriver::ended, this, &MainWindow::saveAndQuitWithoutAsking,
                Qt::SingleShotConnection);
        m_driver->stop();
        return;
    }
    // A save under way is waited for; writing once more costs little when
    // the program is told to go.
    m_background->wait();
    saveState();
    // Hidden first, so that closing the program asks nothing.
    hide();
    emit quitConfirmed();
}

} // namespace kel
