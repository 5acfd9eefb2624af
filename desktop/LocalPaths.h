// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/PathText.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace kel {

// The exact bytes of a local file URL's path; nothing for other URLs.
std::optional<std::string> localPathOf(const QUrl& url);
// A file URL for the bytes, percent-encoded so that any name survives.
QUrl urlOfPath(const std::string& bytes);

// The paths of a drop that holds local files only; nothing for any other
// drop (text, web links, a mix), which is refused whole.
std::optional<std::vector<std::string>> droppedPaths(const QMimeData* data);

} // namespace kel
