// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace kel {

// What a folder browser is asked to show.
struct FolderDialogRequest {
    QWidget* owner = nullptr; // none: the active window
    QString title;
    QString initialFolder;
};

} // namespace kel
