#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace ftp {

// Runs libcurl transfers on the Qt event loop of the thread that owns the driver: socket
// notifiers and one timer feed curl's multi interface, so nothing blocks and no thread is
// started. Easy handles are passed as void* (they stay the caller's; curl's types stay out of
// this header). The callbacks run from the event loop, never inside add() or remove(), and
// never inside one of curl's own callbacks.
// Main thread only. The destructor closes every connection curl still keeps.
class CurlMultiDriver : public QObject {
public:
    explicit CurlMultiDriver(QObject* parent = nullptr);
    ~CurlMultiDriver() override;

    // Starts a transfer; its end is reported once through onFinished, after which the handle
    // is no longer the driver's.
    void add(void* easy);
    // Ends a transfer early, without a report. Harmless for a handle that is not running.
    void remove(void* easy);

    // A transfer ended with this CURLcode. The handle is still attached, so curl_easy_getinfo
    // sees its connection; it is detached once the callback returns, and may be added again
    // from then on.
    std::function<void(void* easy, int curlCode)> onFinished;
    // Bytes arrived on one of the transfers' sockets.
    std::function<void()> onIncoming;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ftp
