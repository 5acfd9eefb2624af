// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kel {

// "description|pattern|description|pattern" as Qt name filters, one per
// complete pair: "description (patterns)". Patterns are joined by ";" and
// match ignoring ASCII case, so "*.txt" also shows "LIST.TXT".
QStringList toQtNameFilters(const QString& barFilter);

} // namespace kel
