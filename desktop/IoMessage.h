// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

namespace kel {

struct IoStatus;

// A failed file operation in the window's language; the engine words it in
// English for the command-line tools. The system's reason stays as the C
// library words it (it follows LC_MESSAGES).
QString ioMessage(const IoStatus& status);
// The same for the message alone, as an engine that keeps only the text
// passes it on.
QString ioMessage(const std::string& message);

} // namespace kel
