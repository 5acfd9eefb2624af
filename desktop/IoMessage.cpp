// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/IoMessage.h"

#include "text/IoStatus.h"

#include <QCoreApplication>
#include <cstring>

namespace kel {

namespace {
struct Wording {
    const char* english;
    const char* text;
};

// The engine's failed operations, as fromErrno names them; a longer name
// before the one it starts with.
constexpr Wording kActions[] = {
    {"Cannot open", QT_TRANSLATE_NOOP("kel::IoMessage", "Cannot open %1: %2")},
    {"Cannot read", QT_TRANSLATE_NOOP("kel::IoMessage", "Cannot read %1: %2")},
    {"Cannot write", QT_TRANSLATE_NOOP("kel::IoMessage", "Cannot write %1: %2")},
    {"Cannot replace", QT_TRANSLATE_NOOP("kel::IoMessage", "Cannot replace %1: %2")},
    {"Cannot create folder", QT_TRANSLATE_NOOP("kel::IoMessage", "Cannot create folder %1: %2")},
    {"Cannot create", QT_TRANSLATE_NOOP("kel::IoMessage", "Cannot create %1: %2")},
};

// The engine's other failures: an English start, then the path.
constexpr Wording kStarts[] = {
    {"Not a regular file: ", QT_TRANSLATE_NOOP("kel::IoMessage", "Not a regular file: %1")},
    {"Not open: ", QT_TRANSLATE_NOOP("kel::IoMessage", "Not open: %1")},
    {"Not a settings file: ", QT_TRANSLATE_NOOP("kel::IoMessage", "Not a settings file: %1")},
    {"Not a settings file (cut short): ",
     QT_TRANSLATE_NOOP("kel::IoMessage", "Not a settings file (cut short): %1")},
    {"Not a settings file (binary data): ",
     QT_TRANSLATE_NOOP("kel::IoMessage", "Not a settings file (binary data): %1")},
};

QString translated(const char* text) {
    return QCoreApplication::translate("kel::IoMessage", text);
}
} // namespace

QString ioMessage(const IoStatus& status) {
    for (const Wording& w : kActions) {
        if (status.action == w.english)
            return translated(w.text).arg(QString::fromStdString(status.path),
                                          QString::fromStdString(status.reason));
    }
    return ioMessage(status.message);
}

// A message kept as text only: the system's reason follows the path's last
// ": ", as no strerror text holds one.
QString ioMessage(const std::string& text) {
    const QString message = QString::fromStdString(text);
    for (const Wording& w : kActions) {
        const QString start = QLatin1String(w.english) + u' ';
        const qsizetype reasonAt = message.lastIndexOf(u": "_qs);
        if (message.startsWith(start) && reasonAt > start.size())
            return translated(w.text).arg(message.sliced(start.size(), reasonAt - start.size()),
                                          message.sliced(reasonAt + 2));
    }
    for (const Wording& w : kStarts) {
        if (message.startsWith(QLatin1String(w.english)))
            return translated(w.text).arg(message.sliced(int(std::strlen(w.english))));
    }
    return message;
}

} // namespace kel
