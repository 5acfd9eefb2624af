// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PathCheck.h"

#include "desktop/LocalPaths.h"

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace kel {

QString whyNotQueueable(const std::string& path, bool folderAllowed, PathKind* kind) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes, while a dangling link
    // reports the system's error.
    if (::stat(path.c_str(), &info) != 0)
        return shownPath(path) + QStringLiteral(": ") +
               QString::fromLocal8Bit(std::strerror(errno));
    const bool folder = S_ISDIR(info.st_mode);
    if (folder && !folderAllowed)
        return QCoreApplication::translate("kel::PathCheck", "%1: is a folder")
            .arg(shownPath(path));
    // Anything that is neither a folder nor a regular file is refused here: a device, a FIFO or a
    // socket.
    if (!folder && !S_ISREG(info.st_mode))
        return QCoreApplication::translate("kel::PathCheck", "%1: not an ordinary file")
            .arg(shownPath(path));
    // kind is written only when the path is accepted, and only if the caller passed one.
    if (kind != nullptr)
        *kind = folder ? PathKind::Folder : PathKind::File;
    return {};
}

QString notQueuedMessage(const QStringList& refusals) {
    return QCoreApplication::translate("kel::PathCheck", "Not added to the queue:\n") +
           refusals.join(QLatin1Char('\n'));
}

} // namespace kel
