// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ResultFilters.h"

#include "base/AddressChars.h"
#include "scan/KnownTopLevelDomains.h"

#include <algorithm>

namespace kel {

std::vector<std::string> commaItems(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // The loop runs once past a trailing comma and then stops: "a,,b," gives "a" and "b", with
    // start ending at 6.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        if (comma > start)
            items.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

void toLowerAscii(std::string& text) {
    std::transform(text.begin(), text.end(), text.begin(), AddressChars::lower);
}

ResultFilters::ResultFilters(const std::array<std::string, 4>& texts, bool knownTopLevelDomains)
    : m_knownTopLevelDomains(knownTopLevelDomains) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A text of only commas is still active but holds no items, so a keep list made of it
        // rejects every address.
        m_lists[i].active = !texts[i].empty();
        m_lists[i].items = commaItems(texts[i]);
        for (std::string& item : m_lists[i].items)
            toLowerAscii(item);
        // m_passAll stays true only while no list is active and the top-level-domain check is off,
        // which lets passes skip passesLists.
        m_passAll = m_passAll && !m_lists[i].active;
    }
    m_passAll = m_passAll && !knownTopLevelDomains;
}

bool ResultFilters::accept(std::string& address) const {
    toLowerAscii(address);
    return passes(address);
}

bool ResultFilters::passesLists(std::string_view address) const {
    const auto anyMatch = [&](const List& list, bool domain) {
        return std::any_of(list.items.begin(), list.items.end(), [&](const std::string& item) {
            return domain ? address.ends_with(item) : address.find(item) != std::string_view::npos;
        });
    };
    const List& keepDomains = m_lists[KeepDomains];
    const List& removeDomains = m_lists[RemoveDomains];
    const List& keepNames = m_lists[KeepNames];
    const List& removeNames = m_lists[RemoveNames];
    // The tests stop at the first failure, so the top-level-domain lookup runs only for addresses
    // the four lists let through.
    return (!keepDomains.active || anyMatch(keepDomains, true)) &&
           (!removeDomains.active || !anyMatch(removeDomains, true)) &&
           (!keepNames.active || anyMatch(keepNames, false)) &&
           (!removeNames.active || !anyMatch(removeNames, false)) &&
           (!m_knownTopLevelDomains || KnownTopLevelDomains::knows(address));
}

} // namespace kel
