/*
 * Stands in for the HID controller by handing out SimHidHandle objects over the devices in
 * `present`: a holder writes through a handle into the device's onOutputReport, and the device's
 * input reports wait in its own queue until pump hands one to OnDeviceData. Pump takes the handles
 * in turn by serial and skips a handle whose previous report is still being handled, so each
 * device's reports stay in order. Plug, unplug and construction each post a queued device-change
 * notice. A notice counts in deviceChangeCount_ only if raiseDeviceChange actually emitted the
 * event. Handles stay owned by Impl until CheckIn, even after their device is unplugged.
 */
#include "SimHidBus.h"

#include <algorithm>

namespace sim {

using hid::HidCaps;
using hid::HidDevice;
using hid::HidDeviceController;

// The HidDevice that a holder gets for a simulated device.
class SimHidHandle final : public HidDevice {
public:
    SimHidHandle(SimHidBus& bus, std::shared_ptr<SimHidDevice> device, quint64 serial)
        : HidDevice(device->vendorId(), device->productId()), bus_(bus), device_(std::move(device)),
          product_(device_->product()), vendor_(device_->vendor()), serial_(serial)
    {
    }

    bool IsPluggedIn() const override { return plugged_; }
    QString ProductName() const override { return product_; }
    QString VendorName() const override { return vendor_; }
    HidCaps Caps() const override { return {65, device_->outputReportLength()}; }

    // The checks run in a fixed order. A write to an unplugged handle is counted and refused
    // first. A failing mode, a null report or a zero length then return false with `written` 0. A
    // short write reports one byte less (a 65-byte report gives 64) and records nothing, so the
    // device never sees it.
    bool WriteFile(const void* report, quint32 length, quint32& written) override
    {
        written = 0;
        if (!plugged_) {
            ++device_->writesAfterUnplug_;
            return false;
        }
        if (device_->writesFail_ || !report || length == 0)
            return false;
        if (device_->writesShort_) {
            written = length - 1;
            return true;
        }
        const QByteArray bytes(static_cast<const char*>(report), qsizetype(length));
        device_->written_.append(bytes);
        bus_.allWritten_.append(bytes);
        written = length;
        // Called synchronously inside the write. Any reply it sends only joins the input queue and
        // is delivered later by pump.
        device_->onOutputReport(bytes);
        return true;
    }

    SimHidBus& bus_;
    std::shared_ptr<SimHidDevice> device_;
    QString product_; // read once at check-out, as from a real device
    QString vendor_;
    quint64 serial_;
    bool plugged_ = true;
    // Set by pump while OnDeviceData runs. If that handler spins a nested event loop, this
    // handle's next report is held back until the handler returns.
    bool busy_ = false; // a handler of this handle's report is running
};

struct SimHidBus::Impl {
    // CheckOutByID scans this order, so the first plugged device with matching ids is handed out
    // first.
    std::vector<std::shared_ptr<SimHidDevice>> present; // in the order plugged
    // Handles stay here after their device is unplugged, marked not plugged, until CheckIn erases
    // them. Serials increase along the vector, which pump's round robin relies on.
    std::vector<std::unique_ptr<SimHidHandle>> handles;
    quint64 nextSerial = 1;
    // Serial of the handle whose report was delivered last; pump prefers the next higher serial.
    quint64 lastServed = 0;
    bool pumpScheduled = false;
    int eventsStarted = 0;

    SimHidHandle* find(quint64 serial) const
    {
        for (const auto& h : handles)
            if (h->serial_ == serial)
                return h.get();
        return nullptr;
    }
    // Only a plugged handle counts. After an unplug and a replug the same device can therefore be
    // checked out again under a new serial.
    SimHidHandle* liveHandle(const SimHidDevice& device) const
    {
        for (const auto& h : handles)
            if (h->plugged_ && h->device_.get() == &device)
                return h.get();
        return nullptr;
    }
};

SimHidDevice::SimHidDevice(quint16 vendorId, quint16 productId, QString product, QString vendor,
                           quint16 outputReportLength)
    : vendorId_(vendorId), productId_(productId), product_(std::move(product)), vendor_(std::move(vendor)),
      outputReportLength_(outputReportLength)
{
}

SimHidDevice::~SimHidDevice() = default;

void SimHidDevice::sendInputReport(const QByteArray& data, quint8 reportId)
{
    // A report from a device that is off the bus, or has no live handle, is dropped rather than
    // queued.
    if (!bus_ || !bus_->deliversTo(*this))
        return;
    inputQueue_.emplace_back(reportId, data);
    bus_->schedulePump();
}

void SimHidDevice::onOutputReport(const QByteArray&) {}

SimHidBus::SimHidBus(QObject* parent) : HidDeviceController(parent), impl_(std::make_unique<Impl>())
{
    // Connected first, so it sees every event that is actually raised.
    connect(this, &HidDeviceController::OnDeviceChange, this, [this] { ++impl_->eventsStarted; });
    // Queued, so it runs on the first turn of the event loop and finds devices added by
    // plugBeforeStart before then.
    postDeviceChange();
}

SimHidBus::~SimHidBus()
{
    // Detaching makes a device's later sendInputReport return early instead of reaching the
    // destroyed bus.
    for (const auto& device : impl_->present)
        device->bus_ = nullptr;
}

void SimHidBus::plug(std::shared_ptr<SimHidDevice> device)
{
    if (addToBus(std::move(device)))
        postDeviceChange();
}

void SimHidBus::plugBeforeStart(std::shared_ptr<SimHidDevice> device)
{
    addToBus(std::move(device));
}

bool SimHidBus::addToBus(std::shared_ptr<SimHidDevice> device)
{
    // A null device or one already on a bus is refused, and plug then posts no notice.
    if (!device || device->bus_)
        return false;
    device->bus_ = this;
    impl_->present.push_back(std::move(device));
    return true;
}

void SimHidBus::unplug(const std::shared_ptr<SimHidDevice>& device)
{
    auto it = std::find(impl_->present.begin(), impl_->present.end(), device);
    if (it == impl_->present.end())
        return;
    impl_->present.erase(it);
    device->bus_ = nullptr;
    // Queued reports are lost. Handles are only marked unplugged, so later writes through them
    // fail and are counted.
    device->inputQueue_.clear();
    for (const auto& h : impl_->handles)
        if (h->device_ == device)
            h->plugged_ = false;
    postDeviceChange();
}

bool SimHidBus::isCheckedOut(const SimHidDevice& device) const
{
    return std::any_of(impl_->handles.begin(), impl_->handles.end(),
                       [&](const auto& h) { return h->device_.get() == &device; });
}

int SimHidBus::checkedOutCount() const
{
    return int(impl_->handles.size());
}

bool SimHidBus::CheckOutByID(HidDevice*& device, quint16 vendorId, quint16 productId)
{
    device = nullptr;
    for (const auto& candidate : impl_->present) {
        // Skipping a device that already has a live handle keeps it from being checked out twice
        // at once.
        if (candidate->vendorId() != vendorId || candidate->productId() != productId ||
            impl_->liveHandle(*candidate))
            continue;
        impl_->handles.push_back(std::make_unique<SimHidHandle>(*this, candidate, impl_->nextSerial++));
        device = impl_->handles.back().get();
        return true;
    }
    return false;
}

void SimHidBus::CheckIn(HidDevice*& device)
{
    auto it = std::find_if(impl_->handles.begin(), impl_->handles.end(),
                           [&](const auto& h) { return h.get() == device; });
    if (it != impl_->handles.end()) {
        // The queue is cleared only if the device is still plugged; an unplug has already cleared
        // it. A pointer not found here is just set to null.
        if ((*it)->plugged_)
            (*it)->device_->inputQueue_.clear();
        impl_->handles.erase(it);
    }
    device = nullptr;
}

bool SimHidBus::deliversTo(const SimHidDevice& device) const
{
    return impl_->liveHandle(device) != nullptr;
}

void SimHidBus::postDeviceChange()
{
    QMetaObject::invokeMethod(this, &SimHidBus::deviceChangeNotice, Qt::QueuedConnection);
}

void SimHidBus::deviceChangeNotice()
{
    // The connected lambda bumps eventsStarted whenever the event is really emitted. Comparing
    // before and after tells whether raiseDeviceChange emitted it or dropped it.
    const int started = impl_->eventsStarted;
    raiseDeviceChange();
    if (impl_->eventsStarted != started)
        ++deviceChangeCount_;
}

void SimHidBus::schedulePump()
{
    // Coalesces requests, so at most one pump call is queued at a time.
    if (impl_->pumpScheduled)
        return;
    impl_->pumpScheduled = true;
    QMetaObject::invokeMethod(this, &SimHidBus::pump, Qt::QueuedConnection);
}

// Delivers one report, taking the devices in turn.
void SimHidBus::pump()
{
    impl_->pumpScheduled = false;
    SimHidHandle* next = nullptr;
    for (const auto& h : impl_->handles) {
        if (!h->plugged_ || h->busy_ || h->device_->inputQueue_.empty())
            continue;
        // Picks the first eligible handle with a serial above lastServed, or else wraps to the
        // first eligible one. With eligible serials 1, 2 and 3 and lastServed 2, it picks 3; with
        // lastServed 3 it picks 1.
        if (!next || (next->serial_ <= impl_->lastServed && h->serial_ > impl_->lastServed))
            next = h.get();
    }
    if (!next)
        return;
    // The report is taken off the queue before the emit, so the handler can queue more without
    // disturbing this one.
    auto [reportId, data] = std::move(next->device_->inputQueue_.front());
    next->device_->inputQueue_.pop_front();
    next->busy_ = true;
    // Kept by value: the handler may check the handle in and destroy it, so afterwards it is
    // looked up by serial.
    const quint64 serial = next->serial_;
    impl_->lastServed = serial;
    // Other devices' reports go on while this handler runs a nested event loop.
    schedulePump();
    emit OnDeviceData(next, reportId, data);
    if (SimHidHandle* handle = impl_->find(serial)) // the handler may have checked it in
        handle->busy_ = false;
    // Reschedules for the reports still queued, including this handle's next one now that busy_ is
    // clear.
    schedulePump();
}

} // namespace sim
