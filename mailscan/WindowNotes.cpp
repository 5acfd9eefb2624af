#include "WindowNotes.h"

#include "dialogs/DialogHost.h"

#include <QFileInfo>

namespace kel {

QString withUnreadableNote(const QString& text, std::int64_t unreadable) {
    if (unreadable <= 0)
        return text;
    const QString sentenceEnd = text.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
    return text + sentenceEnd + QStringLiteral(" Unreadable files: ") + QString::number(unreadable);
}

bool mayReplace(DialogHost& dialogs, const QString& path) {
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink())
        return true;
    return dialogs.ask(
        QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(file.fileName()));
}

} // namespace kel
