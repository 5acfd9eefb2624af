// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kel {

// Told when a dialog's file-name string cannot be split, so that the user
// sees why nothing was added. The dialog host is the usual implementation.
class SelectionFailureSink {
public:
    virtual ~SelectionFailureSink() = default;
    virtual void selectionFailed(const QString& text, const QString& title) = 0;
};

} // namespace kel
