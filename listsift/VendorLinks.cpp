// SPDX-License-Identifier: GPL-3.0-or-later
#include "VendorLinks.h"

#include <QCoreApplication>

namespace kel {

VendorLinks VendorLinks::defaults() {
    VendorLinks links;
    links.copyright = QCoreApplication::translate(
        "kel::VendorLinks", "Copyright \xC2\xA9 2003 Kelvane Software. All rights reserved.");
    links.webAddress = QStringLiteral("www.kelvane.example");
    links.vendorPage = QUrl(QStringLiteral("https://www.kelvane.example/"));
    links.productPage = QUrl(QStringLiteral("https://www.kelvane.example/kelsieve/"));
    links.supportMail = QStringLiteral("support@kelvane.example");
    links.feedbackMail = QStringLiteral("feedback@kelvane.example");
    links.kelquestDownload =
        QUrl(QStringLiteral("https://www.kelvane.example/download/kelquest.zip"));
    links.kelvaneDownload =
        QUrl(QStringLiteral("https://www.kelvane.example/download/kelvane.zip"));
    links.homePageDocument = QUrl(QStringLiteral("https://www.kelvane.example/kelsieve/home.txt"));
    return links;
}

// The scheme is joined to the address as given, with no subject or other query added, so passing
// supportMail gives a mailto link on that address alone.
QUrl VendorLinks::mailTo(const QString& address) {
    return QUrl(QStringLiteral("mailto:") + address);
}

} // namespace kel
