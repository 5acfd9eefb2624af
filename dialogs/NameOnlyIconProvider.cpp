// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/NameOnlyIconProvider.h"

#include <QCoreApplication>

namespace kel {

NameOnlyIconProvider::NameOnlyIconProvider() {
    setOptions(DontUseCustomDirectoryIcons);
}

NameOnlyIconProvider& NameOnlyIconProvider::shared() {
    // Never destroyed: dialogs may ask for icons until the very end, and
    // icons must not outlive the application object by a static destructor.
    static auto* provider = new NameOnlyIconProvider;
    return *provider;
}

QIcon NameOnlyIconProvider::icon(IconType type) const {
    return QFileIconProvider::icon(type);
}

QMimeType NameOnlyIconProvider::typeByName(const QFileInfo& info) const {
    const QList<QMimeType> types = m_types.mimeTypesForFileName(info.fileName());
    return types.isEmpty() ? QMimeType() : types.first();
}

// QFileInfo answers from one stat of the path; nothing here opens it.
QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    if (!info.isFile())
        return icon(File);
    const QMimeType type = typeByName(info);
    if (type.isValid()) {
        const QIcon themed =
            QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        if (!themed.isNull())
            return themed;
    }
    return icon(File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    // Qt's own words, so its translations apply.
    const auto qtText = [](const char* text, const char* disambiguation = nullptr) {
        return QCoreApplication::translate("QAbstractFileIconProvider", text, disambiguation);
    };
    if (info.isRoot())
        return qtText("Drive");
    if (info.isDir())
        return qtText("Folder", "All other platforms");
    if (!info.isFile())
        return qtText("Unknown");
    const QMimeType type = typeByName(info);
    if (type.isValid() && !type.comment().isEmpty())
        return type.comment();
    return qtText("File");
}

} // namespace kel
