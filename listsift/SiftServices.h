// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunPacing.h"
#include "VendorLinks.h"
#include "weblinks/LinkOpener.h"

namespace kel {

class DialogHost;
class TextFetcher;

// What Kelsieve's windows need from the world; tests hand in their own.
struct SiftServices {
    DialogHost* dialogs = nullptr;
    TextFetcher* fetcher = nullptr;
    UrlOpener openUrl;
    VendorLinks links = VendorLinks::defaults();
    RunPacing pacing;
};

} // namespace kel
