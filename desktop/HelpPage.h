// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kel {

// The help page of an installed copy (<datadir>/kelvane/help.html, through
// the XDG data folders), else the one beside the program as in the build
// tree. programFolder ends in "/". Empty when neither exists.
QString findHelpPage(const QString& programFolder);

} // namespace kel
