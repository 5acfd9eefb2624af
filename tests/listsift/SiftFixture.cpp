// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiftFixture.h"

#include "xpbutton/XpButton.h"

#include <QFile>
#include <QTest>

namespace kel::test {

// The app gets the fixture's own dialog host, an openUrl that only records the URL and reports
// success, a report after every file, and gate.pass() after each report.
SiftFixture::SiftFixture(TextFetcher* fetcher, VendorLinks links) {
    SiftServices services;
    services.dialogs = &dialogs;
    services.fetcher = fetcher;
    services.openUrl = [this](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    services.links = std::move(links);
    services.pacing.reportEvery = std::chrono::milliseconds(0);
    services.pacing.afterReport = gate.hook();
    m_app = std::make_unique<SiftApp>(std::move(services));
}

// A worker held at the gate would never see its stop.
SiftFixture::~SiftFixture() {
    gate.open();
    m_app.reset();
}

// Ends the whole test run with qFatal when the file cannot be opened or is written short. Returns
// the full path inside the temporary folder.
QString SiftFixture::write(const QString& name, const QByteArray& bytes) const {
    const QString filePath = path(name);
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(filePath));
    return filePath;
}

// Returns an empty array both for an empty file and for one that cannot be opened.
QByteArray SiftFixture::read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool SiftFixture::showAndWait(QWidget& window) {
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Searches the window's children recursively by object name, as findChild does, and aborts with
// qFatal when none matches, so click never receives a null button.
XpButton* SiftFixture::button(const QWidget& window, const QString& name) {
    auto* found = window.findChild<XpButton*>(name);
    if (!found)
        qFatal("no button %s on %s", qPrintable(name), qPrintable(window.objectName()));
    return found;
}

void SiftFixture::click(const QWidget& window, const QString& name) {
    QTest::mouseClick(button(window, name), Qt::LeftButton);
}

// Reads the display text of column 0 for each row of the list's model.
QStringList SiftFixture::rows(const UniformListView* list) {
    QStringList texts;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, 0).data().toString());
    return texts;
}

QStringList SiftFixture::messageTexts() const {
    QStringList texts;
    for (const MessageRequest& message : dialogs.messages())
        texts.append(message.text);
    return texts;
}

} // namespace kel::test
