// SPDX-License-Identifier: GPL-3.0-or-later
// List files that reach the filter window without its dialog: the command
// line and drops.
#include "FilterWindow.h"
#include "desktop/PathCheck.h"
#include "dialogs/DialogHost.h"

#include <QStringList>
#include <unordered_set>

namespace kel {

namespace {
// Add Files takes names whose last three letters are "txt", any case.
bool endsInTxt(const std::string& path) {
    if (path.size() < 3)
        return false;
    std::string end = path.substr(path.size() - 3);
    for (char& c : end)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return end == "txt";
}
} // namespace

void FilterWindow::queueListFiles(const std::vector<std::string>& paths) {
    QueueChange change{QueueChange::Kind::Add, {}, 0};
    std::unordered_set<std::string> chosenNow;
    QStringList refused;
    for (const std::string& path : paths) {
        if (QString why = whyNotQueueable(path, false); !why.isEmpty())
            refused << why;
        else if (endsInTxt(path) && !isQueued(path) && chosenNow.insert(path).second)
            change.paths.push_back(path);
    }
    if (!change.paths.empty())
        changeQueue(std::move(change));
    if (!refused.isEmpty())
        dialogs().inform(notQueuedMessage(refused));
}

} // namespace kel
