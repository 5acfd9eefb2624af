// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace kel {

// Tells a second running copy of the program from the first: a lock file
// in the user's runtime folder, held while the program runs. A lock left
// by a copy that crashed is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& name);
    // True when this is the only running copy; it then holds the lock.
    bool acquire();
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace kel
