// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace kel {

// Fetches the body of a short web document as text; an empty text on any
// failure. The answer comes later, through the event loop.
class TextFetcher {
public:
    virtual ~TextFetcher() = default;
    virtual void fetch(const QUrl& url, std::function<void(const QString&)> done) = 0;
};

} // namespace kel
