// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListSaver.h"

#include "desktop/IoMessage.h"
#include "dialogs/DialogHost.h"
#include "dialogs/FolderListing.h"
#include "dialogs/PathText.h"
#include "text/LineWriter.h"
#include "text/VectorState.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace kel {

// The owner widget is the QObject parent, so the saver is destroyed with it.
ListSaver::ListSaver(DialogHost& dialogs, QWidget* owner)
    : QObject(owner), m_dialogs(dialogs), m_owner(owner) {}

// A write still going on holds the list and the file: let it finish.
ListSaver::~ListSaver() {
    // Each watcher stays a child until its finished handler's deleteLater runs, so this waits for
    // every write still in flight.
    const auto watchers = findChildren<QFutureWatcher<IoStatus>*>();
    for (QFutureWatcher<IoStatus>* watcher : watchers)
        watcher->waitForFinished();
}

// Nothing happens for a null list, a zero count, a cancelled dialog or a declined replacement.
void ListSaver::save(std::shared_ptr<const EntryList> list, std::size_t first, std::size_t count) {
    if (!list || count == 0)
        return;
    FileDialogRequest request;
    request.owner = m_owner;
    request.title = QStringLiteral("Kelsift");
    request.filter = tr("txtfile (*.txt)|*.txt");
    request.fileName = QStringLiteral("KelEmail.txt");
    request.confirmOverwrite = true;
    const std::optional<QString> chosen = m_dialogs.saveFile(request);
    if (!chosen)
        return;
    const QString path = withDefaultExtension(*chosen);
    if (path.isEmpty())
        return;
    m_dialogs.inform(shownText(path));

    // m_writing counts writes started and not yet finished; isWriting reads it.
    ++m_writing;
    auto* watcher = new QFutureWatcher<IoStatus>(this);
    connect(watcher, &QFutureWatcher<IoStatus>::finished, this, [this, watcher, path] {
        const IoStatus status = watcher->result();
        watcher->deleteLater();
        --m_writing;
        if (!status)
            m_dialogs.inform(ioMessage(status));
        emit saved(path, status.ok);
    });
    // The worker holds its own share of the list, so the entries outlive any change to the
    // window's model; the path is turned into bytes before the worker starts.
    watcher->setFuture(
        QtConcurrent::run([list = std::move(list), first, count, file = pathBytes(path)] {
            clearUpperVectorState();
            return write(file, *list, first, count);
        }));
}

// An open failure returns at once; otherwise the commit's status is the result.
IoStatus ListSaver::write(const std::string& path, const EntryList& list, std::size_t first,
                          std::size_t count) {
    LineWriter writer;
    if (IoStatus opened = writer.open(path); !opened)
        return opened;
    for (std::size_t i = first; i < first + count; ++i)
        writer.writeLine(list[i]);
    return writer.commit();
}

// The dialog confirmed overwriting only the name it returned, so a name given ".txt" here is
// checked again. Example: "list" becomes "list.txt" and asks if that exists; "list.csv" is kept as
// chosen.
QString ListSaver::withDefaultExtension(const QString& chosen) {
    if (!QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    const QString path = chosen + QStringLiteral(".txt");
    if (pathExists(pathBytes(path)) &&
        !m_dialogs.ask(tr("%1 already exists.\r\nDo you want to replace it?").arg(shownText(path))))
        return {};
    return path;
}

} // namespace kel
