// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace kel {

// Icons and type texts for the file dialogs, decided by a file's name and
// kind alone. Qt's own provider sniffs contents to tell a file's type, and
// opening /proc/kmsg, a FIFO or a device that way can block the window for
// good; this one never opens an entry, not even a folder's own icon file.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    NameOnlyIconProvider();

    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

    // The one the dialogs share; it lives as long as the program.
    static NameOnlyIconProvider& shared();

private:
    QMimeType typeByName(const QFileInfo& info) const;

    QMimeDatabase m_types;
};

} // namespace kel
