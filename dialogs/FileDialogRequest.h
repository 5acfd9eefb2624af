// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace kel {

enum class FileDialogKind { Open, OpenMany, Save };

// What an open or save dialog is asked to show.
struct FileDialogRequest {
    QWidget* owner = nullptr; // none: the active window
    QString title;
    // "description|pattern|description|pattern...", patterns joined by ";"
    QString filter;
    int filterIndex = 1; // 1-based entry of the filter shown first
    QString initialFolder;
    QString fileName;              // proposed name or path
    bool fileMustExist = false;    // open only
    bool confirmOverwrite = false; // save only: ask before replacing a file
};

} // namespace kel
