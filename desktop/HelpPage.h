// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kel {

// The help page of the program's own prefix (PREFIX/share/kelvane/help.html
// beside PREFIX/bin), else of an installed copy found through the XDG data
// folders, else the one beside the program as in the build tree.
// programFolder ends in "/". Empty when there is none.
QString findHelpPage(const QString& programFolder);
// Where findHelpPage looks, for telling the user that it is nowhere.
QString helpPagePlaces(const QString& programFolder);

} // namespace kel
