// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowNotes.h"

#include "dialogs/DialogHost.h"
#include "dialogs/FolderListing.h"
#include "dialogs/PathText.h"

#include <QCoreApplication>

namespace kel {

QString elapsedText(const SearchCounters& counters) {
    // An empty elapsedSeconds gives the fixed zero text. Any value present, 0 included, goes into
    // the "%1 Seconds" form.
    if (!counters.elapsedSeconds)
        return QCoreApplication::translate("kel::WindowNotes", "0 Second");
    return QCoreApplication::translate("kel::WindowNotes", "%1 Seconds")
        .arg(*counters.elapsedSeconds);
}

QString withUnreadableNote(const QString& text, std::int64_t unreadable) {
    if (unreadable <= 0)
        return text;
    // A period is added only when text lacks one. So "Done" becomes "Done. Unreadable files: 3",
    // and "Done." gets no second period.
    const QString sentenceEnd = text.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
    return text + sentenceEnd +
           QCoreApplication::translate("kel::WindowNotes", " Unreadable files: %1").arg(unreadable);
}

bool mayReplace(DialogHost& dialogs, const QString& path) {
    if (!pathExists(pathBytes(path)))
        return true;
    // lastIndexOf gives −1 when the path has no slash. Adding 1 then slices from 0, so the whole
    // path is shown as the name.
    const QString name = shownText(QStringView(path).sliced(path.lastIndexOf(u'/') + 1));
    return dialogs.ask(QCoreApplication::translate("kel::WindowNotes",
                                                   "%1 already exists.\nDo you want to replace it?")
                           .arg(name));
}

} // namespace kel
