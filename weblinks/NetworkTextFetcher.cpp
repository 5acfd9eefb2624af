// SPDX-License-Identifier: GPL-3.0-or-later
#include "weblinks/NetworkTextFetcher.h"

#include <QNetworkReply>

namespace kel {

namespace {
constexpr int kTimeoutMs = 10000;
// A link document is a line or two. A longer answer is not one: it is
// dropped as soon as it passes the cap, so a server that streams without end
// costs no more than this.
constexpr qint64 kMaxBody = 64 * 1024;
} // namespace

void NetworkTextFetcher::fetch(const QUrl& url, std::function<void(const QString&)> done) {
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_manager.get(request);
    // Qt then stops reading from the socket once one byte past the cap waits.
    reply->setReadBufferSize(kMaxBody + 1);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (reply->bytesAvailable() > kMaxBody)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        const bool ok =
            reply->error() == QNetworkReply::NoError && reply->bytesAvailable() <= kMaxBody;
        const QByteArray body = ok ? reply->readAll() : QByteArray();
        reply->deleteLater();
        done(QString::fromUtf8(body));
    });
}

} // namespace kel
