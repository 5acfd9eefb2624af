// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace kel {

// The vendor's addresses and the lines that name them.
struct VendorLinks {
    QString copyright;
    QString webAddress; // as shown to the user
    QUrl vendorPage;    // the copyright link of the filter windows
    QUrl productPage;
    QString supportMail;
    QString feedbackMail;
    QUrl kelquestDownload;
    QUrl kelvaneDownload;
    // A short text document that names the current home page.
    QUrl homePageDocument;

    static VendorLinks defaults();
    static QUrl mailTo(const QString& address);
};

} // namespace kel
