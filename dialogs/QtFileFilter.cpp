// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/QtFileFilter.h"

namespace kel {

namespace {

// "*.txt" -> "*.[tT][xX][tT]": Qt's wildcard matching follows the file
// system, which is case-sensitive here.
QString caseless(QStringView pattern) {
    QString out;
    out.reserve(pattern.size() * 4);
    // Only ASCII letters are bracketed; each becomes four characters, hence the reserve, while
    // wildcards, digits and other characters are copied as they are.
    for (QChar c : pattern) {
        const char16_t u = c.unicode();
        const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (letter) {
            out.append(u'[');
            out.append(QChar(u).toLower());
            out.append(QChar(u).toUpper());
            out.append(u']');
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace

QStringList toQtNameFilters(const QString& barFilter) {
    QStringList filters;
    const QStringList items = barFilter.split(u'|');
    // Items are read in pairs, and a trailing description with no pattern is dropped:
    // "Text|*.txt|All" gives one filter.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        QStringList patterns;
        // Empty and blank pieces are skipped, and a pair left with no pattern adds no filter.
        for (QStringView pattern : QStringView(items.at(i + 1)).split(u';', Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            if (!pattern.isEmpty())
                patterns.append(caseless(pattern));
        }
        if (patterns.isEmpty())
            continue;
        const QString description = items.at(i).trimmed();
        // A blank description shows the raw pattern text instead: "|*.txt" gives "*.txt
        // (*.[tT][xX][tT])".
        const QString shown = description.isEmpty() ? items.at(i + 1) : description;
        filters.append(shown + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return filters;
}

} // namespace kel
