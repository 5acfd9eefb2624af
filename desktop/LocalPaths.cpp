// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/LocalPaths.h"

#include <QMimeData>

namespace kel {

std::optional<std::string> localPathOf(const QUrl& url) {
    // A file URL with a host names a file on another machine, so it is refused.
    if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
        return std::nullopt;
    // Fully encoded: the name's own bytes come back from the escapes, even
    // those that are no UTF-8.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // An empty path, or one holding a NUL byte, cannot be passed to the C file calls as a string,
    // so it is refused.
    if (bytes.isEmpty() || bytes.contains('\0'))
        return std::nullopt;
    return bytes.toStdString();
}

QUrl urlOfPath(const std::string& bytes) {
    const QByteArray raw(bytes.data(), qsizetype(bytes.size()));
    return QUrl::fromEncoded("file://" + raw.toPercentEncoding("/"), QUrl::StrictMode);
}

std::optional<std::vector<std::string>> droppedPaths(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    std::vector<std::string> paths;
    for (const QUrl& url : data->urls()) {
        auto path = localPathOf(url);
        if (!path)
            return std::nullopt;
        paths.push_back(std::move(*path));
    }
    // A drop can report URLs and still hold an empty list; that also yields nothing.
    if (paths.empty())
        return std::nullopt;
    return paths;
}

} // namespace kel
