/*
 * A watcher thread is started by each constructor and joined by the destructor. It sleeps in a
 * timed wait, then tries a non-blocking open of the path for writing; stopping_ under the mutex
 * tells it to end.
 */
#include "WatchedFifo.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr auto kPatience = std::chrono::seconds(5);
constexpr auto kAgain = std::chrono::milliseconds(100);
} // namespace

WatchedFifo::WatchedFifo(const QString& path) : path_(path)
{
    EXPECT_EQ(::mkfifo(QFile::encodeName(path_).constData(), 0600), 0) << path_.toStdString();
    // watcher_ is the last member, so everything the thread touches is built before it starts; a
    // failed mkfifo is only recorded, and the watch still runs.
    watcher_ = std::thread([this] { watch(); });
}

WatchedFifo::WatchedFifo(const QString& path, ExistingEntry) : path_(path)
{
    watcher_ = std::thread([this] { watch(); });
}

WatchedFifo::~WatchedFifo()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so the wait's predicate cannot miss it between its check and its
        // sleep.
        stopping_ = true;
    }
    stop_.notify_all();
    watcher_.join();
}

void WatchedFifo::watch()
{
    const QByteArray name = QFile::encodeName(path_);
    std::unique_lock lock(mutex_);
    auto next = std::chrono::steady_clock::now() + kPatience;
    while (!stop_.wait_until(lock, next, [this] { return stopping_; })) {
        // The open succeeds on a FIFO only while a reader has it open, or waits in its open;
        // anything else at the path is left alone.
        struct stat status {};
        // lstat, so a link to a FIFO is left alone.
        if (::lstat(name.constData(), &status) != 0 || !S_ISFIFO(status.st_mode)) {
            next = std::chrono::steady_clock::now() + kAgain;
            continue;
        }
        const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            waited_ = true;
            ::close(writer);
        }
        next = std::chrono::steady_clock::now() + kAgain;
    }
}
