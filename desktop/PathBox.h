// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <string>

class QLineEdit;

namespace kel {

// A text box that names one file. The name shows decoded (a name that is
// not UTF-8 with replacement marks) while its bytes are kept beside it, so
// the file named is the file dropped, not one spelled like its display.
void setBoxPath(QLineEdit* box, const std::string& bytes);
// The bytes of the file named: those set, unless the text was edited since.
std::string boxPath(const QLineEdit* box);

// Lets one file dropped on the box fill it; a folder or a device is
// refused with the reason handed to onRefused, other drops are not taken.
void acceptFileDrops(QLineEdit* box, std::function<void(const QString&)> onRefused);

} // namespace kel
