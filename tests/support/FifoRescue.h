#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Frees a reader that blocks in opening a FIFO without a writer, so a test of code that must
// never wait on one fails instead of hanging: after a grace time of three seconds it opens the
// writing end of a FIFO at the path, which succeeds only while a reader waits, and closes it
// again at once. Anything else at the path is left alone.
class FifoRescue {
public:
    explicit FifoRescue(const QString& path)
        : thread_([this, name = QFile::encodeName(path)] {
              const auto start = std::chrono::steady_clock::now();
              while (!stop_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
                  struct stat status {};
                  if (std::chrono::steady_clock::now() - start < std::chrono::seconds(3) ||
                      ::stat(name.constData(), &status) != 0 || !S_ISFIFO(status.st_mode))
                      continue;
                  const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (writer >= 0) {
                      ::close(writer);
                      rescued_ = true;
                  }
              }
          })
    {
    }
    ~FifoRescue()
    {
        stop_ = true;
        thread_.join();
    }
    FifoRescue(const FifoRescue&) = delete;
    FifoRescue& operator=(const FifoRescue&) = delete;

    // Whether a reader had blocked on the FIFO.
    bool rescued() const { return rescued_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};
