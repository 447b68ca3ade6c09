/*
 * Tests a reader that calls a read function on its own thread and passes each report to a handler
 * on the main thread. FakeSource feeds that read function from a locked queue of reports and
 * errors. The tests check that reports arrive in order and on the main thread, and that the next
 * read waits until the handler returns. They also check that stopping or destroying the reader
 * drops hand-offs still queued, that the reader can be destroyed from its own handler, and that a
 * read error ends the reading.
 */
#include "EventWait.h"
#include "hid/HidReportReader.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace {

using hid::HidReportReader;
using hidtest::waitFor;

// Stands in for a device: reads wait briefly for a queued report; a queued error fails a read.
class FakeSource {
public:
    void push(const QByteArray& report) { add(report); }
    // An empty optional marks a read error; read returns -1 when it reaches one.
    void pushError() { add(std::nullopt); }

    // Counts items not yet taken, so a test can tell whether the reader thread has read a report.
    int pending()
    {
        std::lock_guard lock(mutex_);
        return int(queue_.size());
    }
    // Counts every call, timed-out ones included, so an unchanged count after some time shows the
    // reading thread has ended.
    int reads()
    {
        std::lock_guard lock(mutex_);
        return reads_;
    }

    HidReportReader::ReadFunction function()
    {
        // Captures this, so the source must outlive the reader; each test declares its source
        // before its reader.
        return [this](quint8* buffer, int capacity) { return read(buffer, capacity); };
    }

private:
    void add(std::optional<QByteArray> item)
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(item));
        }
        // Notifies after the lock is released, so the woken reader does not block at once on the
        // mutex.
        ready_.notify_all();
    }

    int read(quint8* buffer, int capacity)
    {
        std::unique_lock lock(mutex_);
        ++reads_;
        // A read with nothing queued waits at most 5 ms and returns 0 rather than blocking.
        if (!ready_.wait_for(lock, std::chrono::milliseconds(5), [&] { return !queue_.empty(); }))
            return 0;
        std::optional<QByteArray> item = std::move(queue_.front());
        queue_.pop_front();
        if (!item)
            return -1;
        // A report longer than the buffer is cut: a 70-byte item with capacity 64 copies 64 bytes.
        const int n = std::min(int(item->size()), capacity);
        std::copy_n(item->constData(), n, reinterpret_cast<char*>(buffer));
        return n;
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::optional<QByteArray>> queue_;
    int reads_ = 0;
};

// Waits without running the event loop, so hand-offs stay queued.
bool waitWithoutEvents(const std::function<bool()>& condition)
{
    // Up to 10000 sleeps of 1 ms, about ten seconds, then one last check decides the result.
    for (int i = 0; i < 10000 && !condition(); ++i)
        QThread::msleep(1);
    return condition();
}

TEST(HidReportReader, HandsReportsToTheMainThreadInOrder)
{
    FakeSource source;
    QList<QByteArray> received;
    bool allOnMainThread = true;
    HidReportReader reader(source.function(), 64, [&](const QByteArray& report) {
        received.append(report);
        allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread();
    });
    for (const char* r : {"first", "second", "third"})
        source.push(r);
    reader.start();

    ASSERT_TRUE(waitFor([&] { return received.size() == 3; }));
    EXPECT_EQ(received, (QList<QByteArray>{"first", "second", "third"}));
    EXPECT_TRUE(allOnMainThread);
}

TEST(HidReportReader, ReadsOnOnlyAfterTheHandlerHasReturned)
{
    FakeSource source;
    QList<QByteArray> received;
    bool inHandler = false;
    int nestedDeliveries = 0;
    int pendingDuringHandler = -1;
    HidReportReader reader(source.function(), 64, [&](const QByteArray& report) {
        if (inHandler)
            ++nestedDeliveries;
        received.append(report);
        if (report == "first") {
            inHandler = true;
            // If the reader had already read and handed on the second report, this nested loop
            // would deliver it here and raise nestedDeliveries.
            hidtest::runEventsFor(100); // a nested event loop, as a reply wait runs
            pendingDuringHandler = source.pending();
            inHandler = false;
        }
    });
    source.push("first");
    source.push("second");
    reader.start();

    ASSERT_TRUE(waitFor([&] { return received.size() == 2; }));
    EXPECT_EQ(nestedDeliveries, 0);
    // One item left means the second report was still queued, so no read happened while the
    // handler ran.
    EXPECT_EQ(pendingDuringHandler, 1); // the second report was not even read meanwhile
    EXPECT_EQ(received, (QList<QByteArray>{"first", "second"}));
}

TEST(HidReportReader, StopsWhileWaitingForTheMainThreadAndDeliversNothingAfter)
{
    hidtest::Watchdog watchdog;
    FakeSource reports;
    FakeSource errors;
    int handled = 0;
    // Both the report and the error callbacks count, so any delivery after stop or destruction
    // shows up in handled.
    auto withReport = std::make_unique<HidReportReader>(reports.function(), 64, [&](const QByteArray&) { ++handled; },
                                                        [&] { ++handled; });
    auto withError = std::make_unique<HidReportReader>(errors.function(), 64, [&](const QByteArray&) { ++handled; },
                                                       [&] { ++handled; });
    reports.push("report");
    errors.pushError();
    withReport->start();
    withError->start();
    // Both threads have read; their hand-offs wait in the event queue.
    ASSERT_TRUE(waitWithoutEvents([&] { return reports.pending() == 0 && errors.pending() == 0; }));

    withReport->stop();
    // Destruction is tested next to stop, each with a hand-off already posted.
    withError.reset();
    hidtest::runEventsFor(50);
    EXPECT_EQ(handled, 0);
}

TEST(HidReportReader, CanBeDestroyedFromInsideItsOwnHandler)
{
    hidtest::Watchdog watchdog;
    FakeSource source;
    QList<QByteArray> received;
    std::unique_ptr<HidReportReader> reader;
    reader = std::make_unique<HidReportReader>(source.function(), 64, [&](const QByteArray& report) {
        received.append(report);
        // The handler destroys the reader that called it; the second report must never arrive.
        reader.reset(); // as a check-in from the data handler does
    });
    source.push("first");
    source.push("second");
    reader->start();

    ASSERT_TRUE(waitFor([&] { return !reader; }));
    hidtest::runEventsFor(50);
    EXPECT_EQ(received, QList<QByteArray>{"first"});
}

TEST(HidReportReader, AReadErrorEndsTheReading)
{
    FakeSource source;
    QList<QByteArray> received;
    int errors = 0;
    HidReportReader reader(
        source.function(), 64, [&](const QByteArray& report) { received.append(report); }, [&] { ++errors; });
    source.push("before");
    source.pushError();
    source.push("after");
    reader.start();

    ASSERT_TRUE(waitFor([&] { return errors == 1; }));
    const int readsAtError = source.reads();
    hidtest::runEventsFor(100);
    EXPECT_EQ(source.reads(), readsAtError); // the thread has ended, it does not spin
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(received, QList<QByteArray>{"before"});
}

} // namespace
