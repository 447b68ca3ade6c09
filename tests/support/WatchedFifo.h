#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A FIFO at a path for a test. A reader that opens it the ordinary way waits in the open for a
// writer that never comes; a few seconds after the watch starts, and then every tenth of a
// second until it is destroyed, the FIFO is opened for writing and closed again, which lets
// such a reader go on with an end of file. So a test of code that blocks on it fails (waited())
// instead of hanging. A reader that opens it without waiting is done long before.
class WatchedFifo {
public:
    // Makes the FIFO at `path`.
    explicit WatchedFifo(const QString& path);
    // Watches what a test put at `path`: only while it is a FIFO is anything done.
    enum ExistingEntry { Existing };
    WatchedFifo(const QString& path, ExistingEntry);
    ~WatchedFifo();
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    // Whether a reader was still waiting in the open when the watch let it go.
    bool waited() const { return waited_; }

private:
    void watch();

    QString path_;
    std::atomic<bool> waited_ = false;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread watcher_;
};
