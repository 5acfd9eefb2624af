// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// The four result filters, built from the option texts as typed: keep or
// remove by domain (the address ends with an item), keep or remove by name
// (the address contains an item). Items are cut at "," only, never
// trimmed; empty items are skipped; an empty text imposes nothing. A fifth,
// when asked for, keeps only addresses whose last label is a known
// top-level domain (KnownTopLevelDomains).
class ResultFilters {
public:
    enum Index { KeepDomains = 0, RemoveDomains = 1, KeepNames = 2, RemoveNames = 3 };

    ResultFilters() = default;
    explicit ResultFilters(const std::array<std::string, 4>& texts,
                           bool knownTopLevelDomains = false);

    // Lower-cases the address in place (whatever the outcome), then tells
    // whether it passes all four filters.
    bool accept(std::string& address) const;
    // The same test on an address that is already lower case. Inline for
    // the usual case of no filter at all, asked once per find.
    bool passes(std::string_view lowerAddress) const {
        return m_passAll || passesLists(lowerAddress);
    }

private:
    bool passesLists(std::string_view lowerAddress) const;

    struct List {
        bool active = false;
        std::vector<std::string> items;
    };
    std::array<List, 4> m_lists;
    bool m_knownTopLevelDomains = false;
    bool m_passAll = true;
};

// Comma-separated items of an option text, empty ones skipped.
std::vector<std::string> commaItems(std::string_view text);
void toLowerAscii(std::string& text);

} // namespace kel
