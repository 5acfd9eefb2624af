// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

namespace kel {

enum class PathKind { Folder, File };

// Why a path handed to a window (argument, drop) cannot be queued, in the
// system's words, empty when it can; kind tells what it is then. Folders
// count only where folderAllowed. Devices, FIFOs and sockets never do.
QString whyNotQueueable(const std::string& path, bool folderAllowed, PathKind* kind = nullptr);

// The one message for the paths refused, one line each.
QString notQueuedMessage(const QStringList& refusals);

} // namespace kel
