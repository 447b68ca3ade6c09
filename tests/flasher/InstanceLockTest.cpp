#include "CaseName.h"
#include "InstanceLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using korlune::InstanceLock;

namespace {

// What holds the lock when a flasher starts.
enum class Holder {
    None,
    RunningFlasher,        // another flasher of this user, running
    FlasherRunningAnHour,  // one whose update has run for an hour: still running
    DeadFlasher,           // one that died without giving its lock up
    FolderIsAFile,         // the lock's folder cannot be made
};

struct LockCase {
    const char* name;
    Holder holder;
    const char* refusal; // nullptr: the lock is taken
};

const char* const kRunning = "Another tester updater is already running. Only one may talk to the tester at a time: "
                             "let that one end its update. This one ends without touching the tester.";

class InstanceLockTest : public ::testing::TestWithParam<LockCase> {
protected:
    QString folder() const { return dir.filePath(QStringLiteral("runtime")); }
    QString lockPath() const { return QDir(folder()).filePath(QLatin1String(InstanceLock::FileName)); }

    // A process id that no process has: a child that has ended and been reaped.
    static pid_t deadProcess()
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    void hold(Holder holder)
    {
        switch (holder) {
        case Holder::None: break;
        case Holder::RunningFlasher:
        case Holder::FlasherRunningAnHour:
            other = std::make_unique<InstanceLock>(folder());
            ASSERT_TRUE(other->tryLock());
            if (holder == Holder::FlasherRunningAnHour) {
                QFile file(lockPath());
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                             QFileDevice::FileModificationTime));
            }
            break;
        case Holder::DeadFlasher: {
            // The lock as a running flasher writes it, then its process id replaced by a dead one.
            QByteArray contents;
            {
                InstanceLock dying(folder());
                ASSERT_TRUE(dying.tryLock());
                QFile file(lockPath());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                contents = file.readAll();
            }
            contents = QByteArray::number(deadProcess()) + contents.mid(contents.indexOf('\n'));
            QFile file(lockPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
            break;
        }
        case Holder::FolderIsAFile: {
            QFile file(folder());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            break;
        }
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<InstanceLock> other;
};

TEST_P(InstanceLockTest, OneFlasherAtATime)
{
    hold(GetParam().holder);
    InstanceLock lock(folder());
    if (!GetParam().refusal) {
        EXPECT_TRUE(lock.tryLock()) << lock.refusal().toStdString();
        EXPECT_TRUE(lock.refusal().isEmpty());
        // Held now: the next flasher is kept out.
        InstanceLock next(folder());
        EXPECT_FALSE(next.tryLock());
        EXPECT_EQ(next.refusal(), kRunning);
        return;
    }
    EXPECT_FALSE(lock.tryLock());
    EXPECT_EQ(lock.refusal(), QString::fromUtf8(GetParam().refusal).arg(lockPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Holders, InstanceLockTest,
    ::testing::Values(LockCase{"Nobody", Holder::None, nullptr},
                      LockCase{"RunningFlasher", Holder::RunningFlasher, kRunning},
                      LockCase{"FlasherRunningAnHour", Holder::FlasherRunningAnHour, kRunning},
                      LockCase{"DeadFlasher", Holder::DeadFlasher, nullptr},
                      LockCase{"FolderIsAFile", Holder::FolderIsAFile,
                               "The tester updater cannot make its lock file %1, which keeps a second updater away "
                               "from the tester. This one ends without touching the tester."}),
    CaseName());

} // namespace
