// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kel {

enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageAnswer { Ok, Cancel };

// One message box as the host shows it; the title is already resolved.
struct MessageRequest {
    QString text;
    QString title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

} // namespace kel
