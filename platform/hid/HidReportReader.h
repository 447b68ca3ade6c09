#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace hid {

// Reads input reports on a thread of its own and hands each one to the thread that created
// the reader (the main thread), through its event queue. The thread waits until the report
// handler has returned before it reads on, so reports stay in order and a handler that runs
// a nested event loop gets no second report meanwhile.
//
// Created, started, stopped and destroyed on the main thread. The read function is called on
// the reader thread only and owns whatever handle it reads from.
class HidReportReader {
public:
    // Reads one report into `buffer`: returns its byte count (> 0), 0 when nothing came within
    // a short time-out (so a stop is noticed), < 0 on an error (the device is gone).
    using ReadFunction = std::function<int(quint8* buffer, int capacity)>;
    using ReportHandler = std::function<void(const QByteArray& report)>;
    using ErrorHandler = std::function<void()>;

    // `onReport` runs on the main thread once per report; `onError` once when a read error has
    // ended the reading (not after stop()).
    HidReportReader(ReadFunction read, int capacity, ReportHandler onReport, ErrorHandler onError = {});
    ~HidReportReader();

    HidReportReader(const HidReportReader&) = delete;
    HidReportReader& operator=(const HidReportReader&) = delete;

    void start();
    // Ends the reading and returns once the thread has ended; no handler runs afterwards.
    // Safe while the thread waits for the main thread, also from inside `onReport`.
    void stop();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace hid
