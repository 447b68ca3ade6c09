#pragma once

#include "hid/HidDevice.h"

#include <QByteArray>
#include <QObject>

namespace hid {

// The bus of HID interfaces as the programs see it. Lives on the main thread; all calls and
// both events happen there.
//
// - OnDeviceChange: raised once shortly after the controller is created, then whenever the set
//   of present HID interfaces has changed. Never nested: a change noticed while a handler runs
//   is dropped.
// - OnDeviceData: one event per input report of a checked-out device, in the order read. The
//   reader of that device waits until the handler has returned before it reads on, so a
//   handler that runs a nested event loop gets no second report of the same device meanwhile.
//   `data` holds the bytes after the report id.
// - OnAccessDenied: a check-out met an interface with the asked ids that the system refuses
//   to open for lack of access (no udev rule for the user). Raised from the event loop after
//   that check-out, once for each appearance of the interface: again only after it has left
//   the bus and come back.
class HidDeviceController : public QObject {
    Q_OBJECT
public:
    explicit HidDeviceController(QObject* parent = nullptr) : QObject(parent) {}
    ~HidDeviceController() override = default;

    // Hands out the first present interface with these ids that is not handed out yet and
    // starts its reader. Returns false and sets `device` to nullptr when there is none.
    virtual bool CheckOutByID(HidDevice*& device, quint16 vendorId, quint16 productId) = 0;
    // Stops the device's reader, closes and destroys the device object and sets `device` to
    // nullptr. Safe while the reader is waiting for the main thread. The interface, if still
    // present, can be handed out again.
    virtual void CheckIn(HidDevice*& device) = 0;
    // Whether the last CheckOutByID met an interface with the asked ids that the system
    // refused to open for lack of access; asked anew by each check-out, while OnAccessDenied
    // is raised only once for each appearance.
    bool LastCheckOutRefused() const { return lastCheckOutRefused_; }

signals:
    void OnDeviceChange();
    void OnDeviceData(hid::HidDevice* device, quint8 reportId, const QByteArray& data);
    void OnAccessDenied(const QString& path);

protected:
    void setLastCheckOutRefused(bool refused) { lastCheckOutRefused_ = refused; }
    // Raises OnDeviceChange unless a handler of it is running (then the notice is dropped).
    void raiseDeviceChange()
    {
        if (inDeviceChange_)
            return;
        inDeviceChange_ = true;
        struct Reset { bool& flag; ~Reset() { flag = false; } } reset{inDeviceChange_};
        emit OnDeviceChange();
    }

private:
    bool inDeviceChange_ = false;
    bool lastCheckOutRefused_ = false;
};

} // namespace hid
