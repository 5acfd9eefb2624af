// SPDX-License-Identifier: GPL-3.0-or-later
#include "weblinks/LinkOpener.h"

#include "weblinks/TextFetcher.h"

#include <QDesktopServices>

namespace kel {

UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
}

std::optional<QUrl> safeLinkAddress(const QString& fetchedText) {
    const QString text = fetchedText.trimmed();
    if (text.isEmpty() || text.size() > 2048 || text.contains(QLatin1Char('\n')))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return url.path().contains(QLatin1Char('@')) ? std::optional<QUrl>(url) : std::nullopt;
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty())
        return url;
    return std::nullopt;
}

void openFetchedLink(TextFetcher& fetcher, const QUrl& documentUrl, UrlOpener opener) {
    fetcher.fetch(documentUrl, [opener = std::move(opener)](const QString& text) {
        if (const auto url = safeLinkAddress(text))
            opener(*url);
    });
}

} // namespace kel
