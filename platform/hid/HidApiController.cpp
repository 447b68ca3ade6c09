#include "hid/HidApiController.h"

#include "hid/HidReportDescriptor.h"
#include "hid/HidReportReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <hidapi.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace hid {

namespace {

constexpr int kScanIntervalMs = 500;
// How often the reader looks for an input report. Right after a write or a report it looks
// every millisecond, so that a reply is taken soon after it has come; while the device is
// quiet the pause doubles up to the idle one, so a held device costs a few wake-ups a second
// and a stop of the reader is still noticed within it.
constexpr std::chrono::milliseconds kReadPollInterval{1};
constexpr std::chrono::milliseconds kIdlePollInterval{32};
// Room for the longest report a hidraw node hands out.
constexpr int kReadCapacity = 16384;
constexpr qint64 kMaxDescriptorSize = 4096;

struct InterfaceInfo {
    std::string path;
    QString product;
    QString vendor;
};

QString fromWide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// The present interfaces, in the order the system lists them; ids 0 match every device.
std::vector<InterfaceInfo> enumerate(quint16 vendorId, quint16 productId)
{
    std::vector<InterfaceInfo> result;
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (const hid_device_info* i = list; i; i = i->next) {
        if (i->path)
            result.push_back({i->path, fromWide(i->product_string), fromWide(i->manufacturer_string)});
    }
    hid_free_enumeration(list);
    return result;
}

QByteArray readReportDescriptor([[maybe_unused]] hid_device* handle, const std::string& path)
{
#if HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
    unsigned char buffer[HID_API_MAX_REPORT_DESCRIPTOR_SIZE];
    const int n = hid_get_report_descriptor(handle, buffer, sizeof buffer);
    if (n > 0)
        return QByteArray(reinterpret_cast<const char*>(buffer), n);
#endif
    // A hidraw node /dev/hidrawN publishes its descriptor in sysfs.
    const QString node = QFileInfo(QString::fromStdString(path)).fileName();
    if (!node.startsWith(QLatin1String("hidraw")))
        return {};
    QFile file(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor").arg(node));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(kMaxDescriptorSize);
}

// Whether an open of `path` that failed with `openError` (errno) failed for lack of rights.
// The node's own rights are asked too, as the library may not leave the open's errno.
bool accessRefused([[maybe_unused]] const std::string& path, int openError)
{
    if (openError == EACCES || openError == EPERM)
        return true;
#ifdef Q_OS_UNIX
    return ::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
#else
    return false;
#endif
}

// The interface is opened once: its one handle is read on the reader thread and written on the
// main thread. A handle of the library must not be used by two threads at once (each call
// rewrites the handle's error text), so a lock keeps the calls apart, and the reader asks
// without waiting inside the library: a write never waits for a read.
class HidApiDevice final : public HidDevice {
public:
    HidApiDevice(quint16 vendorId, quint16 productId, InterfaceInfo info, hid_device* handle)
        : HidDevice(vendorId, productId), info_(std::move(info)), handle_(handle)
    {
        const HidReportLayout layout = HidReportDescriptor::parse(readReportDescriptor(handle_, info_.path));
        numbered_ = layout.numberedReports;
        caps_.InputReportByteLength = layout.inputReportLength;
        caps_.OutputReportByteLength = layout.outputReportLength;
    }

    ~HidApiDevice() override
    {
        reader_.reset(); // the thread ends before the handle is closed
        hid_close(handle_);
    }

    bool IsPluggedIn() const override { return plugged_; }
    QString ProductName() const override { return info_.product; }
    QString VendorName() const override { return info_.vendor; }
    HidCaps Caps() const override { return caps_; }

    bool WriteFile(const void* report, quint32 length, quint32& written) override
    {
        written = 0;
        if (!plugged_ || !report || length == 0)
            return false;
        int n = 0;
        {
            std::lock_guard lock(io_);
            n = hid_write(handle_, static_cast<const unsigned char*>(report), length);
        }
        // A write is mostly answered: the reader looks again at once and then every millisecond.
        {
            std::lock_guard lock(pause_);
            wrote_ = true;
        }
        wake_.notify_one();
        if (n < 0)
            return false;
        written = quint32(n);
        return true;
    }

    const std::string& path() const { return info_.path; }
    bool numberedReports() const { return numbered_; }

    // On the reader thread: one input report into `buffer` (its byte count), 0 when none has
    // come within the poll interval, < 0 on an error.
    int read(quint8* buffer, int capacity)
    {
        int n = 0;
        {
            std::lock_guard lock(io_);
            n = hid_read_timeout(handle_, buffer, size_t(capacity), 0);
        }
        std::unique_lock lock(pause_);
        if (n != 0) {
            interval_ = kReadPollInterval;
            return n;
        }
        if (wake_.wait_for(lock, interval_, [this] { return wrote_; }))
            interval_ = kReadPollInterval;
        else
            interval_ = std::min(interval_ * 2, kIdlePollInterval);
        wrote_ = false;
        return n;
    }

    void startReader(std::unique_ptr<HidReportReader> reader)
    {
        reader_ = std::move(reader);
        reader_->start();
    }

    bool plugged_ = true;
    bool readFailed_ = false;

private:
    InterfaceInfo info_;
    hid_device* handle_;
    std::mutex io_; // the calls of the library on the handle, from both threads
    // The reader's pause between two looks, and a write that cuts it short.
    std::mutex pause_;
    std::condition_variable wake_;
    bool wrote_ = false;
    std::chrono::milliseconds interval_ = kReadPollInterval;
    HidCaps caps_;
    bool numbered_ = false;
    std::unique_ptr<HidReportReader> reader_;
};

} // namespace

struct HidApiController::Impl {
    QTimer scanTimer;
    std::vector<std::unique_ptr<HidApiDevice>> held;
    // Paths of the last scan, less those of held devices that are no longer plugged in (so a
    // node that comes back under the same path counts as new).
    std::set<std::string> lastPaths;
    // Paths whose refused open has been reported; forgotten when they leave the bus.
    std::set<std::string> refused;
};

HidApiController::HidApiController(QObject* parent) : HidDeviceController(parent), impl_(std::make_unique<Impl>())
{
    // hid_exit is never called: other controllers of the process may still use the library.
    hid_init();
    impl_->scanTimer.setInterval(kScanIntervalMs);
    connect(&impl_->scanTimer, &QTimer::timeout, this, [this] { scan(false); });
    // The first pass runs from the event loop and always raises the event.
    QMetaObject::invokeMethod(
        this,
        [this] {
            impl_->scanTimer.start();
            scan(true);
        },
        Qt::QueuedConnection);
}

HidApiController::~HidApiController() = default;

void HidApiController::scan(bool always)
{
    std::set<std::string> paths;
    for (const InterfaceInfo& info : enumerate(0, 0))
        paths.insert(info.path);

    bool lost = false;
    for (const auto& device : impl_->held) {
        if (device->plugged_ && (device->readFailed_ || !paths.count(device->path()))) {
            device->plugged_ = false;
            lost = true;
        }
        if (!device->plugged_)
            paths.erase(device->path());
    }
    std::erase_if(impl_->refused, [&](const std::string& path) { return !paths.count(path); });
    std::set<std::string>& last = impl_->lastPaths;
    const auto notIn = [](const std::set<std::string>& set) {
        return [&set](const std::string& path) { return !set.count(path); };
    };
    const bool removed = lost || std::any_of(last.begin(), last.end(), notIn(paths));
    const bool added = std::any_of(paths.begin(), paths.end(), notIn(last));
    if (removed && added)
        // The arrivals are left to the next scan, as an event of their own: a holder that
        // gives back a departed device looks for new ones only on the pass after that.
        std::erase_if(last, notIn(paths));
    else
        last = std::move(paths);
    if (always || removed || added)
        raiseDeviceChange();
}

bool HidApiController::CheckOutByID(HidDevice*& device, quint16 vendorId, quint16 productId)
{
    device = nullptr;
    setLastCheckOutRefused(false);
    for (InterfaceInfo& info : enumerate(vendorId, productId)) {
        const bool handedOut = std::any_of(impl_->held.begin(), impl_->held.end(), [&](const auto& held) {
            return held->plugged_ && held->path() == info.path;
        });
        if (handedOut)
            continue;
        errno = 0;
        hid_device* handle = hid_open_path(info.path.c_str());
        if (!handle) {
            if (accessRefused(info.path, errno)) {
                setLastCheckOutRefused(true);
                reportRefused(info.path);
            }
            continue;
        }
        impl_->refused.erase(info.path);
        auto owned = std::make_unique<HidApiDevice>(vendorId, productId, std::move(info), handle);
        HidApiDevice* held = owned.get();
        auto read = [held](quint8* buffer, int capacity) { return held->read(buffer, capacity); };
        auto onReport = [this, held](const QByteArray& report) {
            // hidraw hands numbered reports with their id byte, unnumbered ones without.
            if (held->numberedReports() && !report.isEmpty())
                emit OnDeviceData(held, quint8(report.at(0)), report.mid(1));
            else
                emit OnDeviceData(held, 0, report);
        };
        auto onError = [this, held] {
            held->readFailed_ = true;
            QTimer::singleShot(0, this, [this] { scan(false); });
        };
        held->startReader(std::make_unique<HidReportReader>(read, kReadCapacity, onReport, onError));
        impl_->held.push_back(std::move(owned));
        device = held;
        return true;
    }
    return false;
}

void HidApiController::reportRefused(const std::string& path)
{
    if (!impl_->refused.insert(path).second)
        return;
    // After the check-out, so that a holder's own steps of the pass come first.
    QMetaObject::invokeMethod(
        this, [this, node = QString::fromStdString(path)] { emit OnAccessDenied(node); }, Qt::QueuedConnection);
}

void HidApiController::CheckIn(HidDevice*& device)
{
    auto it = std::find_if(impl_->held.begin(), impl_->held.end(),
                           [&](const auto& held) { return held.get() == device; });
    if (it != impl_->held.end()) {
        // Moved out first, so the list is consistent while the reader is being stopped.
        std::unique_ptr<HidApiDevice> owned = std::move(*it);
        impl_->held.erase(it);
        owned.reset();
    }
    device = nullptr;
}

} // namespace hid
