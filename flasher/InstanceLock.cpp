#include "InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace korlune {

QString InstanceLock::runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

InstanceLock::InstanceLock(const QString& folder)
    : path_(QDir(folder).filePath(QLatin1String(FileName)))
{
    QDir().mkpath(folder);
    file_ = std::make_unique<QLockFile>(path_);
    // An update may wait minutes for the bootloader: a lock is stale only when the flasher
    // that holds it is no longer running, never for its age.
    file_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    if (file_->tryLock(0)) {
        refusal_.clear();
        return true;
    }
    if (file_->error() == QLockFile::LockFailedError)
        refusal_ = QStringLiteral("Another tester updater is already running. Only one may talk to the tester at a "
                                  "time: let that one end its update. This one ends without touching the tester.");
    else
        refusal_ = QStringLiteral("The tester updater cannot make its lock file %1, which keeps a second updater "
                                  "away from the tester. This one ends without touching the tester.")
                       .arg(QDir::toNativeSeparators(path_));
    return false;
}

} // namespace korlune
