// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kel {

// A file dialog's selection split into its folder and the chosen names.
// FileNames holds positions 0 to FileCount; position 0 stays empty and the
// names sit at 1 to FileCount. After a failed split FileCount is 0 and
// FileNames is empty.
struct FileSelection {
    qint32 FileCount = 0;
    QString FolderPath; // always ends in "/" when FileCount > 0
    QStringList FileNames;

    // FolderPath followed by each name, positions 1 to FileCount in order.
    QStringList fullPaths() const;
};

} // namespace kel
