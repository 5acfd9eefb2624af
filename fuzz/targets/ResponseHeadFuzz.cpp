// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a stored response head; every query answers.
#include "FuzzSupport.h"
#include "cache/ResponseHead.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kel::ResponseHead head = kel::ResponseHead::parse(kel::fuzz::bytesOf(data, size));
    kel::fuzz::check(head.status() >= -1, "a negative status");
    kel::fuzz::check(head.contentLength() >= -1, "a negative content length");
    (void)head.hasBodyStatus();
    for (const char* name : {"content-encoding", "Content-Length", "content-type", ""})
        (void)head.field(name);
    return 0;
}
