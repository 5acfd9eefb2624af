// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/EntryList.h"
#include "text/IoStatus.h"

#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace kel {

class DialogHost;

// The Save command of both filter windows: asks for a file, shows the path,
// then writes the entries on a worker, one per line with CR LF. A write
// that fails is reported with the file and the reason.
class ListSaver : public QObject {
    Q_OBJECT

public:
    ListSaver(DialogHost& dialogs, QWidget* owner);
    ~ListSaver() override;

    // Entries [first, first + count) of the list.
    void save(std::shared_ptr<const EntryList> list, std::size_t first, std::size_t count);
    bool isWriting() const { return m_writing > 0; }

    // Writes entries [first, first + count) to path, replacing the file.
    static IoStatus write(const std::string& path, const EntryList& list, std::size_t first,
                          std::size_t count);

signals:
    void saved(const QString& path, bool ok);

private:
    // The chosen path with ".txt" added when the name has no extension;
    // empty when the user declines to replace the file that names.
    QString withDefaultExtension(const QString& chosen);

    DialogHost& m_dialogs;
    QWidget* m_owner;
    int m_writing = 0;
};

} // namespace kel
