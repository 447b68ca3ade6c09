#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace korlune {

// One flasher per user at a time: two would open the same bootloader and interleave their
// erase and program commands. The lock is a file in a folder of the user's (the runtime folder
// in use); the lock of a flasher that has died is taken over, and a live flasher keeps its
// lock however long its update runs. Main thread; taken before any device is touched.
class InstanceLock {
public:
    static constexpr const char* FileName = "Korlune.lock";

    // The user's runtime folder, where the flasher's lock lies in use.
    static QString runtimeFolder();

    // `folder`: where the lock file lies; made when missing.
    explicit InstanceLock(const QString& folder);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    // Gives the lock up, if held.
    ~InstanceLock();

    // True when this run now holds the lock. Otherwise refusal() says why the flasher may not
    // run: another flasher holds it, or the lock file cannot be made.
    bool tryLock();
    QString refusal() const { return refusal_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> file_;
    QString refusal_;
};

} // namespace korlune
