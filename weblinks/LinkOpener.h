// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace kel {

class TextFetcher;

// Opens an address with the desktop's default handler; tests replace it.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener desktopUrlOpener();

// The address a fetched text names, if it is one we may open: an http,
// https or mailto address, nothing else (the text is untrusted input).
std::optional<QUrl> safeLinkAddress(const QString& fetchedText);

// Fetches the text behind documentUrl and opens the address it holds when
// safeLinkAddress accepts it; otherwise does nothing.
void openFetchedLink(TextFetcher& fetcher, const QUrl& documentUrl, UrlOpener opener);

} // namespace kel
