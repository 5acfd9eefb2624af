// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

namespace kel::test {

// A web server on 127.0.0.1 for one test: answers every GET with the same
// status and body, on the test's event loop. It stops by itself after
// maxRequests requests or after lifetimeMs.
class LoopbackTextServer : public QObject {
    Q_OBJECT

public:
    LoopbackTextServer(QByteArray status, QByteArray body, int maxRequests = 8,
                       int lifetimeMs = 20000);

    bool listening() const { return m_server.isListening(); }
    QUrl url(const QString& path) const;
    int requests() const { return m_requests; }

private:
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    QTimer m_lifetime;
    QByteArray m_status;
    QByteArray m_body;
    int m_maxRequests;
    int m_requests = 0;
    quint16 m_port = 0;
};

} // namespace kel::test
