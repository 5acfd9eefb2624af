// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceChannel.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

namespace kel {

namespace {
constexpr quint32 kMagic = 0x4b454c50; // "KELP": paths of a later start
constexpr char kReceipt = '\x01';
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
} // namespace

InstanceChannel::InstanceChannel(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)) {}

InstanceChannel::~InstanceChannel() = default;

// For example, "app.lock" becomes "app.socket"; a path without ".lock" just gains the suffix.
QString InstanceChannel::socketBeside(const QString& lockPath) {
    QString path = lockPath;
    if (path.endsWith(QStringLiteral(".lock")))
        path.chop(5);
    return path + QStringLiteral(".socket");
}

bool InstanceChannel::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Removes a leftover socket from an earlier run so listen can take the name; UserAccessOption
    // limits connections to the same user.
    QLocalServer::removeServer(m_socketPath);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    return m_server->listen(m_socketPath);
}

void InstanceChannel::accept() {
    // Takes every waiting connection; each socket is read as data arrives and deleted once it
    // disconnects.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void InstanceChannel::read(QLocalSocket* socket) {
    QDataStream in(socket);
    in.setVersion(kStreamVersion);
    in.startTransaction();
    quint32 magic = 0;
    QList<QByteArray> encoded;
    in >> magic >> encoded;
    // The transaction rolls back a partial message, so the next readyRead reads it again from the
    // start.
    if (!in.commitTransaction())
        return; // the rest is still coming
    // A wrong header drops the connection without a receipt, so the sender's handOver returns
    // false.
    if (magic != kMagic) {
        socket->abort();
        return;
    }
    // The one-byte receipt tells the sender its paths were taken before the connection closes.
    socket->write(&kReceipt, 1);
    socket->flush();
    socket->disconnectFromServer();
    std::vector<std::string> paths;
    for (const QByteArray& path : encoded)
        paths.push_back(path.toStdString());
    emit pathsArrived(paths);
}

// This is the blocking client side: each wait may take up to timeoutMs, and true means the other
// instance confirmed with the receipt byte.
bool InstanceChannel::handOver(const QString& socketPath, const std::vector<std::string>& paths,
                               int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QList<QByteArray> encoded;
    for (const std::string& path : paths)
        encoded.append(QByteArray(path.data(), qsizetype(path.size())));
    QDataStream out(&socket);
    out.setVersion(kStreamVersion);
    out << kMagic << encoded;
    // A timed-out wait counts as failure only if bytes are still unsent.
    if (!socket.waitForBytesWritten(timeoutMs) && socket.bytesToWrite() > 0)
        return false;
    char receipt = 0;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.read(&receipt, 1) == 1 && receipt == kReceipt;
}

} // namespace kel
