// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueueChange.h"

#include "sift/FilterSession.h"

#include <algorithm>
#include <unordered_set>

namespace kel {

void QueueChange::applyTo(FilterSession& session) const {
    // Add passes the paths one by one, Remove passes the whole list in one call, and Clear empties
    // the queue. How duplicates are handled is up to the session.
    switch (kind) {
    case Kind::Add:
        for (const std::string& path : paths)
            session.addToQueue(path);
        break;
    case Kind::Remove:
        session.removeFromQueue(paths);
        break;
    case Kind::Clear:
        session.clearQueue();
        break;
    }
}

void QueueChange::applyTo(std::vector<std::string>& entries) const {
    switch (kind) {
    // Paths already present, or repeated within the change, are skipped, so adding [a, b, a] to
    // [b] gives [b, a].
    case Kind::Add: {
        std::unordered_set<std::string> present(entries.begin(), entries.end());
        for (const std::string& path : paths)
            if (present.insert(path).second)
                entries.push_back(path);
        break;
    }
    case Kind::Remove: {
        // Every entry named in the change is dropped. Names that are not present are ignored.
        const std::unordered_set<std::string> gone(paths.begin(), paths.end());
        std::erase_if(entries, [&](const std::string& entry) { return gone.contains(entry); });
        break;
    }
    case Kind::Clear:
        entries.clear();
        break;
    }
}

} // namespace kel
