// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace kel {

// File names are bytes and need not be UTF-8, but Qt's widgets take text.
// A path's text keeps every byte that is not part of valid UTF-8 as a lone
// surrogate, U+DC80 to U+DCFF, so that pathBytes(pathText(b)) == b for any
// bytes b. Such text shows as it is only where nobody reads it: shownText
// puts a replacement mark in place of each kept byte.
QString pathText(std::string_view bytes);
std::string pathBytes(QStringView text);
QString shownText(QStringView text);
// The bytes of a path as people read them.
QString shownPath(std::string_view bytes);

} // namespace kel
