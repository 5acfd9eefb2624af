// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/KnownTopLevelDomains.h"

#include <array>
#include <libpsl.h>
#include <memory>

namespace kel {

namespace {

// Frees the loaded list through libpsl when the static owner below is destroyed at program exit.
struct PslFree {
    void operator()(psl_ctx_t* psl) const { psl_free(psl); }
};

// The list is loaded once, on the first call, as a function-local static; if the file cannot be
// loaded, libpsl's built-in list is used instead.
const psl_ctx_t* suffixList() {
    static const std::unique_ptr<psl_ctx_t, PslFree> loaded(psl_load_file(psl_dist_filename()));
    return loaded ? loaded.get() : psl_builtin();
}

constexpr std::array<std::string_view, 4> kSpecialUse = {"example", "test", "invalid", "localhost"};
// Longer than a DNS label can be: no top-level domain.
constexpr std::size_t kLabelMax = 63;

} // namespace

bool KnownTopLevelDomains::knows(std::string_view lowerAddress) {
    const std::size_t dot = lowerAddress.find_last_of(".@");
    const std::string_view label =
        dot == std::string_view::npos ? lowerAddress : lowerAddress.substr(dot + 1);
    if (label.empty() || label.size() > kLabelMax)
        return false;
    for (const std::string_view name : kSpecialUse)
        if (label == name)
            return true;
    const psl_ctx_t* psl = suffixList();
    if (psl == nullptr)
        return false;
    // libpsl needs a NUL-terminated string; the zeroed buffer, one byte longer than the longest
    // label allowed above, supplies the terminator.
    std::array<char, kLabelMax + 1> text{};
    label.copy(text.data(), label.size());
    // Without the implicit "*" rule, an unlisted label does not count as a public suffix.
    return psl_is_public_suffix2(psl, text.data(), PSL_TYPE_ICANN | PSL_TYPE_NO_STAR_RULE) != 0;
}

} // namespace kel
