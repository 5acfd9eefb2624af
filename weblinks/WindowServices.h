// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "weblinks/LinkOpener.h"

namespace kel {

class DialogHost;
class TextFetcher;

// What every window of both programs needs from the world: its boxes, the
// vendor documents and a browser. Tests hand in their own.
struct WindowServices {
    DialogHost* dialogs = nullptr;
    TextFetcher* fetcher = nullptr;
    UrlOpener openUrl;
};

} // namespace kel
