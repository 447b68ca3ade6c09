/*
 * All fake devices live in one State behind one mutex. The fakehid functions let a test plug,
 * break and feed interfaces and read back what was written. The hid_* functions open handles on
 * those interfaces, queue reports per handle and pass each write to the interface's responder,
 * which runs with the lock released so it may call back into fakehid.
 */
#include "device/TesterIdentity.h"
#include "FakeHidApi.h"

#include <hidapi.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

// Defines the type that hidapi's header leaves opaque; a handle keeps its own path, so it outlives
// the unplugging of its interface and is then marked broken instead.
struct hid_device_ {
    std::string path;
    std::deque<QByteArray> input;
    bool broken = false;
    int calls = 0; // calls on the handle that have not returned yet
};

namespace {

struct Interface {
    std::string path;
    unsigned short vendorId;
    unsigned short productId;
    std::wstring product;
    std::wstring manufacturer;
    bool denied = false;
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Interface> interfaces;
    std::set<hid_device*> handles;
    // Keyed by path, not handle: records outlive the handles and are cleared only by reset.
    std::map<std::string, QList<QByteArray>> written;
    std::map<std::string, std::function<void(const QByteArray&)>> responders;
    std::map<std::string, int> overlaps;
};

State& state()
{
    static State s;
    return s;
}

wchar_t* copy(const std::wstring& text)
{
    // calloc zeroes the buffer, so the copy ends in a null; hid_free_enumeration frees it with
    // std::free.
    auto* result = static_cast<wchar_t*>(std::calloc(text.size() + 1, sizeof(wchar_t)));
    std::wmemcpy(result, text.c_str(), text.size());
    return result;
}

} // namespace

namespace fakehid {

void reset()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.interfaces.clear();
    s.written.clear();
    s.responders.clear();
    // handles is not cleared: open handles stay registered and usable.
    s.overlaps.clear();
}

void plug(const std::string& path, unsigned short vendorId, unsigned short productId, const QString& product,
          const QString& manufacturer)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    // A path plugged twice is listed twice; denyAccess and unplug act on every entry of it.
    s.interfaces.push_back({path, vendorId, productId, product.toStdWString(), manufacturer.toStdWString()});
}

void denyAccess(const std::string& path, bool denied)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (Interface& i : s.interfaces)
        if (i.path == path)
            i.denied = denied;
}

void setResponder(const std::string& path, std::function<void(const QByteArray& written)> responder)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.responders[path] = std::move(responder);
}

void breakOpenHandles(const std::string& path)
{
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        for (hid_device* h : s.handles)
            if (h->path == path)
                h->broken = true;
    }
    // Notified outside the lock; readers waiting in hid_read_timeout wake and return -1 at once
    // instead of at their timeout.
    s.changed.notify_all();
}

void unplug(const std::string& path)
{
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // The lock is released first, because breakOpenHandles takes the same non-recursive mutex.
        std::erase_if(s.interfaces, [&](const Interface& i) { return i.path == path; });
    }
    breakOpenHandles(path);
}

void sendReport(const std::string& path, const QByteArray& report)
{
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        for (hid_device* h : s.handles)
            if (h->path == path && !h->broken)
                h->input.push_back(report);
    }
    s.changed.notify_all();
}

void plugBootloader(const std::string& path, std::function<void(const QByteArray& written)> onWrite)
{
    constexpr int kReportLength = 64; // data bytes after the report id
    plug(path, device::VendorId, device::ProductId, device::BootloaderProduct, device::Manufacturer);
    // Shared, since hid_write copies the responder out of the map for each call; a counter held by
    // value would restart at every write.
    auto dataDue = std::make_shared<int>(0);
    const auto reply = [path](char code) {
        QByteArray report(kReportLength, '\0');
        report[1] = code;
        sendReport(path, report);
    };
    setResponder(path, [path, dataDue, reply, onWrite = std::move(onWrite)](const QByteArray& written) {
        if (onWrite)
            onWrite(written);
        if (*dataDue > 0) {
            *dataDue -= kReportLength;
            if (*dataDue <= 0)
                reply(0x0B);
            return;
        }
        if (written.size() < 9 || written.at(1) != 0x0F)
            return;
        const char code = written.at(2);
        // Bytes 7 and 8 hold the byte count, low byte first. Each later report counts as 64 of
        // them whatever its length, so 128 takes two reports and the reply follows the second.
        if (code == 0x0B)
            *dataDue = quint8(written.at(7)) | quint8(written.at(8)) << 8;
        else if (code == 0x04)
            unplug(path);
        else
            reply(code);
    });
}

QList<QByteArray> written(const std::string& path)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    // operator[] adds an empty entry for an unknown path; the list is returned as a copy.
    return s.written[path];
}

int openHandles(const std::string& path)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return int(std::count_if(s.handles.begin(), s.handles.end(), [&](hid_device* h) { return h->path == path; }));
}

int overlappingCalls(const std::string& path)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.overlaps[path];
}

int unreadReports(const std::string& path)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    int n = 0;
    for (hid_device* h : s.handles)
        if (h->path == path)
            n += int(h->input.size());
    return n;
}

} // namespace fakehid

namespace {

// Marks a call on `dev` from its start to its return; the state's lock is held by the caller
// at both ends.
void enter(State& s, hid_device* dev)
{
    // calls is above zero when another call on the same handle is in progress, such as a read
    // waiting with the lock released.
    if (dev->calls++ > 0)
        ++s.overlaps[dev->path];
}

} // namespace

extern "C" {

int hid_init(void)
{
    return 0;
}

int hid_exit(void)
{
    return 0;
}

hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    hid_device_info* head = nullptr;
    hid_device_info** tail = &head;
    for (const Interface& i : s.interfaces) {
        // Zero for either id matches all, as in hidapi; denied interfaces are listed too.
        if ((vendor_id && i.vendorId != vendor_id) || (product_id && i.productId != product_id))
            continue;
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup(i.path.c_str());
        info->vendor_id = i.vendorId;
        info->product_id = i.productId;
        info->product_string = copy(i.product);
        info->manufacturer_string = copy(i.manufacturer);
        *tail = info;
        // tail points at the last next field, so the list keeps the order of plugging.
        tail = &info->next;
    }
    return head;
}

void hid_free_enumeration(hid_device_info* devs)
{
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->product_string);
        std::free(devs->manufacturer_string);
        std::free(devs);
        devs = next;
    }
}

hid_device* hid_open_path(const char* path)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto listed = std::find_if(s.interfaces.begin(), s.interfaces.end(),
                                     [&](const Interface& i) { return i.path == path; });
    if (listed == s.interfaces.end()) {
        errno = ENOENT;
        return nullptr;
    }
    if (listed->denied) {
        errno = EACCES;
        return nullptr;
    }
    // Reports sent before this open are not delivered to the new handle.
    auto* handle = new hid_device{path, {}, false};
    s.handles.insert(handle);
    return handle;
}

void hid_close(hid_device* dev)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.handles.erase(dev);
    delete dev;
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    State& s = state();
    const QByteArray report(reinterpret_cast<const char*>(data), qsizetype(length));
    std::function<void(const QByteArray&)> responder;
    {
        std::lock_guard lock(s.mutex);
        enter(s, dev);
        if (dev->broken) {
            --dev->calls;
            return -1;
        }
        s.written[dev->path].append(report);
        // Copied out, so the responder keeps running even if setResponder or reset replaces it
        // meanwhile.
        if (const auto it = s.responders.find(dev->path); it != s.responders.end())
            responder = it->second;
    }
    if (responder)
        responder(report);
    // Relocked to end the call; a call that began while the responder ran counts as overlapping.
    std::lock_guard lock(s.mutex);
    --dev->calls;
    return int(length);
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    State& s = state();
    std::unique_lock lock(s.mutex);
    enter(s, dev);
    // wait_for releases the lock while waiting, so writes and sent reports go on meanwhile.
    s.changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                       [&] { return dev->broken || !dev->input.empty(); });
    --dev->calls;
    if (dev->broken)
        return -1;
    if (dev->input.empty())
        return 0;
    const QByteArray report = dev->input.front();
    dev->input.pop_front();
    // A report longer than the buffer is cut, and its remainder is lost rather than kept for the
    // next read.
    const size_t n = std::min(length, size_t(report.size()));
    std::memcpy(data, report.constData(), n);
    return int(n);
}

#if HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
int hid_get_report_descriptor(hid_device*, unsigned char*, size_t)
{
    return -1; // no descriptor: the controller takes the default lengths
}
#endif

} // extern "C"
