#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace hidtest {

// Runs the event loop until `condition` holds; the bound is generous, only a fault reaches it.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Handles the events of the main thread as they come, for `ms` milliseconds.
inline void pumpFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the event loop for a while, to give a faulty implementation the chance to misbehave.
inline void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Ends the test program when a test hangs (a deadlock), instead of waiting for the CTest limit.
class Watchdog {
public:
    explicit Watchdog(int seconds = 60)
        : thread_([this, seconds] {
              for (int i = 0; i < seconds * 100 && !done_; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (!done_) {
                  std::fprintf(stderr, "watchdog: the test hangs\n");
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

} // namespace hidtest
