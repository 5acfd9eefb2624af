// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

namespace kel {

InstanceLock::InstanceLock(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    m_path = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool InstanceLock::acquire() {
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // stale only when its process is gone
    if (m_lock->tryLock(0))
        return true;
    // LockFailedError means another process holds the file. removeStaleLockFile succeeds only when
    // that holder is judged gone, and one more try then takes the lock. Any other error, such as a
    // folder that cannot be written, returns false at once.
    if (m_lock->error() == QLockFile::LockFailedError && m_lock->removeStaleLockFile())
        return m_lock->tryLock(0);
    return false;
}

} // namespace kel
