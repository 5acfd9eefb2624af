// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FileSelection.h"

namespace kel {

QStringList FileSelection::fullPaths() const {
    QStringList paths;
    // Stops at FileCount or the list's end, whichever comes first, and skips position 0.
    for (qsizetype k = 1; k <= FileCount && k < FileNames.size(); ++k)
        paths.append(FolderPath + FileNames.at(k));
    return paths;
}

} // namespace kel
