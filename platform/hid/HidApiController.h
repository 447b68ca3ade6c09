#pragma once

#include "hid/HidDeviceController.h"

#include <memory>
#include <string>

namespace hid {

// The HID controller over the system's hidapi library (hidraw on Linux).
//
// Lives on the main thread; all calls and both events happen there. The bus is scanned
// shortly after construction (from the event loop) and then twice a second; each scan that
// finds another set of present interfaces than the last one, or that follows a read error of a
// held device, marks the held devices that are gone as not plugged in and raises
// OnDeviceChange; removals and arrivals that one scan finds are raised as two events, the
// arrivals by the next scan. Each checked-out device is opened once; a reader thread polls its
// handle for input reports every millisecond and writes go through the same handle on the main
// thread, never at the same time as a read. Devices still checked out when the
// controller is destroyed are closed and destroyed with it. An interface that the system
// refuses to open for lack of rights is skipped by the check-out and reported (OnAccessDenied).
class HidApiController : public HidDeviceController {
    Q_OBJECT
public:
    explicit HidApiController(QObject* parent = nullptr);
    ~HidApiController() override;

    bool CheckOutByID(HidDevice*& device, quint16 vendorId, quint16 productId) override;
    void CheckIn(HidDevice*& device) override;

private:
    void scan(bool always);
    void reportRefused(const std::string& path);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace hid
