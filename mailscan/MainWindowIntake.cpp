// SPDX-License-Identifier: GPL-3.0-or-later
// Paths that reach the window without its dialogs: the command line, drops
// and later starts of the program; and saving without the quit question.
#include "BackgroundWork.h"
#include "MainWindow.h"
#include "QueueCommands.h"
#include "SearchControl.h"
#include "SearchDriver.h"
#include "dialogs/PathText.h"
#include "files/SettingsFile.h"

namespace kel {

void MainWindow::queuePaths(const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    if (isBusy())
        m_heldPaths.insert(m_heldPaths.end(), paths.begin(), paths.end());
    else
        m_queue->queuePaths(paths);
}

IoStatus MainWindow::saveState() {
    m_search->syncOptionsToSession();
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
