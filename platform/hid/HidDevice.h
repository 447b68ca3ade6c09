#pragma once

#include <QString>
#include <QtGlobal>

namespace hid {

// The capabilities of an interface that the programs use.
struct HidCaps {
    quint16 InputReportByteLength = 0;  // report id included
    quint16 OutputReportByteLength = 0; // report id included
};

// One HID interface handed out by a HidDeviceController (checked out).
// The controller owns it; it stays valid until the holder gives it back with CheckIn.
// All members are called on the main thread.
class HidDevice {
public:
    virtual ~HidDevice() = default;

    quint16 VendorID() const { return vendorId_; }
    quint16 ProductID() const { return productId_; }

    // False once the interface has left the bus (cleared before the device-change event).
    virtual bool IsPluggedIn() const = 0;
    // The USB product and manufacturer strings, read once at check-out and then kept.
    virtual QString ProductName() const = 0;
    virtual QString VendorName() const = 0;
    virtual HidCaps Caps() const = 0;
    // One synchronous write of an output report (byte 0 is the report id). Returns false on
    // failure; `written` gets the count handed to the device. Never reads past `length` bytes.
    virtual bool WriteFile(const void* report, quint32 length, quint32& written) = 0;

protected:
    HidDevice(quint16 vendorId, quint16 productId) : vendorId_(vendorId), productId_(productId) {}

private:
    quint16 vendorId_;
    quint16 productId_;
};

} // namespace hid
