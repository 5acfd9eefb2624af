// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopbackTextServer.h"

#include <QTcpSocket>

namespace kel::test {

namespace {
constexpr qsizetype kMaxRequestBytes = 16 * 1024;
} // namespace

// Listens on port 0 so the system picks a free port. The lifetime timer starts only when listening
// succeeded, and m_port stays 0 otherwise. A timeout only closes the listening server, so sockets
// already accepted still get their answer.
LoopbackTextServer::LoopbackTextServer(QByteArray status, QByteArray body, int maxRequests,
                                       int lifetimeMs)
    : m_status(std::move(status)), m_body(std::move(body)), m_maxRequests(maxRequests) {
    // Takes every pending connection per signal. Each socket is its handlers' context, so the
    // handlers go when deleteLater removes the socket after it disconnects.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_lifetime.setSingleShot(true);
    connect(&m_lifetime, &QTimer::timeout, &m_server, &QTcpServer::close);
    if (m_server.listen(QHostAddress::LocalHost, 0)) {
        m_port = m_server.serverPort();
        m_lifetime.start(lifetimeMs);
    }
}

QUrl LoopbackTextServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void LoopbackTextServer::answer(QTcpSocket* socket) {
    if (socket->property("answered").toBool())
        return;
    // A request may arrive over several readyRead signals. The bytes so far are kept in the
    // socket's "request" property until the blank line that ends the headers, and more than 16 KiB
    // aborts the socket.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    if (request.size() > kMaxRequestBytes) {
        socket->abort();
        return;
    }
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    socket->setProperty("answered", true);
    // The request that reaches m_maxRequests closes the server but is still answered itself.
    if (++m_requests >= m_maxRequests)
        m_server.close();
    socket->write("HTTP/1.1 " + m_status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                  QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
    socket->disconnectFromHost();
}

} // namespace kel::test
