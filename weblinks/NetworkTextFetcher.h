// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "weblinks/TextFetcher.h"

#include <QNetworkAccessManager>

namespace kel {

// One GET with a 10-second limit; the body decoded as UTF-8, or an empty text
// when it is longer than 64 KiB.
class NetworkTextFetcher final : public TextFetcher {
public:
    void fetch(const QUrl& url, std::function<void(const QString&)> done) override;

private:
    QNetworkAccessManager m_manager;
};

} // namespace kel
