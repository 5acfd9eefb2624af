// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PathBox.h"

#include "desktop/DropTarget.h"
#include "desktop/LocalPaths.h"
#include "desktop/PathCheck.h"

#include <QLineEdit>
#include <QVariant>

namespace kel {

namespace {
// This dynamic property on the QLineEdit itself holds the exact path bytes beside the displayed
// text.
const char* const kBytesProperty = "kelPathBytes";
} // namespace

void setBoxPath(QLineEdit* box, const std::string& bytes) {
    box->setText(shownPath(bytes));
    box->setProperty(kBytesProperty, QByteArray(bytes.data(), qsizetype(bytes.size())));
}

std::string boxPath(const QLineEdit* box) {
    const QByteArray bytes = box->property(kBytesProperty).toByteArray();
    // The stored bytes are used only while the text still equals their display. After the user
    // edits the text, the typed text is converted through pathBytes instead.
    if (!bytes.isEmpty() && shownPath(bytes.toStdString()) == box->text())
        return bytes.toStdString();
    return pathBytes(box->text());
}

void acceptFileDrops(QLineEdit* box, std::function<void(const QString&)> onRefused) {
    const auto fill = [box, onRefused = std::move(onRefused)](std::vector<std::string> paths) {
        // The DropTarget below takes one file only, so paths.front() is the whole drop. Passing
        // false makes a folder a refusal with a reason.
        if (QString why = whyNotQueueable(paths.front(), false); !why.isEmpty())
            onRefused(why);
        else
            setBoxPath(box, paths.front());
    };
    // The DropTarget is parented to box, so Qt deletes it together with the box.
    new DropTarget(box, fill, true);
}

} // namespace kel
