// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace kel {

// How a later start of the program reaches the running copy: a local
// socket beside the lock file. The running copy listens; a later start
// hands over its paths (perhaps none) and waits for the receipt, so that
// it knows whether anyone took them.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    explicit InstanceChannel(QString socketPath, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The socket for a lock file: the same name, ".socket" for ".lock".
    static QString socketBeside(const QString& lockPath);

    // For the copy that holds the lock: a socket left by a crash is replaced.
    bool listen();
    // For a later start: true once the running copy has the paths.
    static bool handOver(const QString& socketPath, const std::vector<std::string>& paths,
                         int timeoutMs = 5000);

signals:
    void pathsArrived(const std::vector<std::string>& paths);

private:
    void accept();
    void read(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

} // namespace kel
