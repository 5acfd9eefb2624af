/*
 * Counts each find's occurrences beyond its first. addRepeats creates an entry at zero on first
 * use and then adds to it, while of and take report 1 plus the stored extra, or just 1 when no
 * entry exists. The empty checks skip hashing when nothing has repeated.
 */
#include "search/FindCounts.h"

namespace kel {

void FindCounts::addRepeats(const ShortKey& key, std::size_t hash, std::uint64_t more) {
    const auto it = m_extra.lazy_emplace(HashedText{key.view(), hash},
                                         [&](const auto& construct) { construct(key, 0); });
    it->second += more;
}

std::uint64_t FindCounts::of(const HashedText& find) const {
    if (m_extra.empty())
        return 1;
    const auto it = m_extra.find(find);
    return it == m_extra.end() ? 1 : 1 + it->second;
}

std::uint64_t FindCounts::take(const HashedText& find) {
    if (m_extra.empty())
        return 1;
    const auto it = m_extra.find(find);
    if (it == m_extra.end())
        return 1;
    const std::uint64_t count = 1 + it->second;
    m_extra.erase(it);
    return count;
}

} // namespace kel
