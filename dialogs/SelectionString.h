// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kel {

// What a multi-selection open dialog hands back: the file-name string and
// the folder it was chosen in. One file comes as its full path; several as
// folder, NUL, name, NUL, name...
struct SelectionString {
    QString fileName;
    QString currentFolder;
};

// Builds the dialog's string from absolute paths. Paths from more than one
// folder share their deepest common folder and keep the rest of their path
// as the name, so every full path can still be rebuilt. Empty paths give an
// empty result.
SelectionString toSelectionString(const QStringList& absolutePaths);

} // namespace kel
