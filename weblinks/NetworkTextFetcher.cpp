#include "weblinks/NetworkTextFetcher.h"

#include <QNetworkReply>

namespace kel {

namespace {
constexpr int kTimeoutMs = 10000;
constexpr qint64 kMaxBody = 64 * 1024; // a link document is a line or two
} // namespace

void NetworkTextFetcher::fetch(const QUrl& url, std::function<void(const QString&)> done) {
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_manager.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        const bool ok = reply->error() == QNetworkReply::NoError;
        const QByteArray body = ok ? reply->read(kMaxBody) : QByteArray();
        reply->deleteLater();
        done(QString::fromUtf8(body));
    });
}

} // namespace kel
