// SPDX-License-Identifier: GPL-3.0-or-later
#include "weblinks/LinkOpener.h"

#include "weblinks/TextFetcher.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrlQuery>

namespace kel {

namespace {

// A fetched mail link keeps only what writing to a contact needs: fields
// such as "attach" would have the mail client add a local file.
QUrl contactLink(QUrl url) {
    static const QStringList kContactFields = {QStringLiteral("subject"), QStringLiteral("body"),
                                               QStringLiteral("cc"), QStringLiteral("bcc")};
    QStringList kept;
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyEncoded)) {
        if (kContactFields.contains(QUrl::fromPercentEncoding(name.toLatin1()),
                                    Qt::CaseInsensitive))
            kept << name + QLatin1Char('=') + value;
    }
    url.setQuery(kept.isEmpty() ? QString() : kept.join(QLatin1Char('&')), QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}

} // namespace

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
        // An encoded "?" in the address would start a query of its own
        // once a mail client decodes it.
        return url.path().contains(QLatin1Char('@')) && !url.path().contains(QLatin1Char('?'))
                   ? std::optional<QUrl>(contactLink(url))
                   : std::nullopt;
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
