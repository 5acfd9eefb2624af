// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/FileSelection.h"
#include "dialogs/SelectionFailureSink.h"

#include <QString>

namespace kel {

// Splits the file-name string of a multi-selection open dialog (see
// SelectionString) chosen in currentFolder. A string that does not fit the
// folder reports the error text and title below to the sink and gives an
// empty selection, so the caller adds nothing.
FileSelection splitFileSelection(const QString& fileName, const QString& currentFolder,
                                 SelectionFailureSink& onFailure);

QString selectFileInfoErrorText();
QString selectFileInfoErrorTitle();

} // namespace kel
