/*
 * Runs the reading of a HidReportReader on its own thread and passes reports to the main thread
 * one at a time. The loop reads into a buffer and posts a queued call on the context object that
 * runs onReport. It then blocks on the condition variable until that call sets handled or stop()
 * sets stopping. stop() sets stopping, wakes the thread and joins it. A negative read posts
 * onError and ends the loop, and each posted call checks stopping before it runs a handler.
 */
#include "hid/HidReportReader.h"

#include <QObject>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace hid {

// What the reader thread and the hand-offs it posts share. Posted hand-offs hold it, so it
// outlives a reader that is destroyed from inside its own report handler.
struct HidReportReader::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool handled = true; // the handler of the last report has returned
    ReportHandler onReport;
    ErrorHandler onError;

    bool isStopping()
    {
        std::lock_guard lock(mutex);
        return stopping;
    }
};

struct HidReportReader::Impl {
    Impl(ReadFunction r, int c) : read(std::move(r)), capacity(c) {}
    // The shared state is passed by value, so the thread and every posted call keep it alive on
    // their own.
    static void readLoop(std::shared_ptr<Shared> s, ReadFunction read, int capacity, QObject* context);

    ReadFunction read;
    int capacity;
    QObject context; // lives on the main thread; hand-offs still queued die with it
    std::thread thread;
};

void HidReportReader::Impl::readLoop(std::shared_ptr<Shared> s, ReadFunction read, int capacity, QObject* context)
{
    // A capacity of 0 or below still gets a one-byte buffer, so read is always handed a usable
    // pointer.
    std::vector<quint8> buffer(size_t(std::max(capacity, 1)));
    for (;;) {
        if (s->isStopping())
            return;
        const int n = read(buffer.data(), int(buffer.size()));
        if (n < 0) {
            QMetaObject::invokeMethod(
                context,
                [s] {
                    if (!s->isStopping() && s->onError)
                        s->onError();
                },
                Qt::QueuedConnection);
            return;
        }
        // A time-out loops back to the stop check at the top.
        if (n == 0)
            continue;
        QByteArray report(reinterpret_cast<const char*>(buffer.data()), std::min(n, int(buffer.size())));
        {
            std::lock_guard lock(s->mutex);
            if (s->stopping)
                return;
            // Handled is cleared under the lock before the call is posted, so the wait below
            // cannot miss it being set back to true.
            s->handled = false;
        }
        QMetaObject::invokeMethod(
            context,
            [s, report] {
                if (s->isStopping())
                    return;
                s->onReport(report); // may stop and destroy the reader
                {
                    // The captured shared state is still alive here even if onReport destroyed the
                    // reader.
                    std::lock_guard lock(s->mutex);
                    s->handled = true;
                }
                s->wake.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(s->mutex);
        // Stopping also ends the wait, so stop() called on the main thread can join without
        // waiting for a hand-off that never runs.
        s->wake.wait(lock, [&] { return s->handled || s->stopping; });
        if (s->stopping)
            return;
    }
}

HidReportReader::HidReportReader(ReadFunction read, int capacity, ReportHandler onReport, ErrorHandler onError)
    : shared_(std::make_shared<Shared>()), impl_(std::make_unique<Impl>(std::move(read), capacity))
{
    shared_->onReport = std::move(onReport);
    shared_->onError = std::move(onError);
}

HidReportReader::~HidReportReader()
{
    stop();
}

void HidReportReader::start()
{
    // The read function is moved into the first thread, so once started or stopped the reader is
    // never started again.
    if (impl_->thread.joinable() || shared_->isStopping())
        return;
    impl_->thread = std::thread(&Impl::readLoop, shared_, std::move(impl_->read), impl_->capacity, &impl_->context);
}

void HidReportReader::stop()
{
    {
        std::lock_guard lock(shared_->mutex);
        // Set under the mutex so that the waiting thread's predicate sees it.
        shared_->stopping = true;
    }
    shared_->wake.notify_all();
    if (impl_->thread.joinable())
        impl_->thread.join();
}

} // namespace hid
