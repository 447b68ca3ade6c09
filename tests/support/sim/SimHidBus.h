#pragma once

#include "hid/HidDeviceController.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace sim {

class SimHidBus;

// A device on the simulated bus. Subclasses answer output reports (a simulated tester, a
// simulated bootloader); the base records every report written to it. Main thread only.
class SimHidDevice : public std::enable_shared_from_this<SimHidDevice> {
public:
    SimHidDevice(quint16 vendorId, quint16 productId, QString product, QString vendor,
                 quint16 outputReportLength = 65);
    virtual ~SimHidDevice();

    quint16 vendorId() const { return vendorId_; }
    quint16 productId() const { return productId_; }
    const QString& product() const { return product_; }
    const QString& vendor() const { return vendor_; }
    quint16 outputReportLength() const { return outputReportLength_; }
    void setOutputReportLength(quint16 length) { outputReportLength_ = length; }

    // Every output report written while checked out, whole (report id first), in order.
    const QList<QByteArray>& writtenReports() const { return written_; }
    void clearWrittenReports() { written_.clear(); }
    // Makes the next writes fail (WriteFile returns false, nothing recorded).
    void setWritesFail(bool fail) { writesFail_ = fail; }
    // Makes the next writes short (WriteFile returns true but hands on one byte less than asked,
    // nothing recorded).
    void setWritesShort(bool isShort) { writesShort_ = isShort; }
    // Writes through a handle of this device after it had been unplugged (refused, not recorded).
    int writesAfterUnplug() const { return writesAfterUnplug_; }

    // Queues an input report (`data` is what follows the report id). It is delivered from the
    // event loop, one report per handler run, while the device is plugged in and checked out;
    // a report sent while it is not, as well as one still queued when it is unplugged or
    // checked in, is lost (nobody reads it).
    void sendInputReport(const QByteArray& data, quint8 reportId = 0);
    // Input reports queued but not yet delivered.
    int pendingInputReports() const { return int(inputQueue_.size()); }

protected:
    // Called after each successful write with the report as written (report id first); the
    // default does nothing. Replies sent from here are delivered later, from the event loop.
    virtual void onOutputReport(const QByteArray& report);

private:
    friend class SimHidBus;
    friend class SimHidHandle;
    quint16 vendorId_;
    quint16 productId_;
    QString product_;
    QString vendor_;
    quint16 outputReportLength_;
    bool writesFail_ = false;
    bool writesShort_ = false;
    int writesAfterUnplug_ = 0;
    QList<QByteArray> written_;
    std::deque<std::pair<quint8, QByteArray>> inputQueue_;
    SimHidBus* bus_ = nullptr;
};

// A HidDeviceController over simulated devices, with the event semantics of the real one:
// the device-change notice is posted once after creation and after every plug or unplug, so
// a removal and an arrival are two passes, as the real controller reports them (each notice
// raises the event from the event loop, or is dropped while a handler of it runs); data
// events come from the event loop, and a device's next report waits until the handler of
// its previous one has returned. Check-out takes the devices in the order plugged.
// Writes are recorded only through a checked-out handle of a plugged-in device; a write to a
// device that has been unplugged fails. Main thread only.
class SimHidBus : public hid::HidDeviceController {
    Q_OBJECT
public:
    explicit SimHidBus(QObject* parent = nullptr);
    ~SimHidBus() override;

    void plug(std::shared_ptr<SimHidDevice> device);
    // A device that was on the bus before the controller was created: no notice of its own;
    // the one posted at creation finds it. Call before the event loop has run.
    void plugBeforeStart(std::shared_ptr<SimHidDevice> device);
    void unplug(const std::shared_ptr<SimHidDevice>& device);
    // Whether a handle of the device is held (also one whose device has been unplugged and
    // not yet checked in), and how many handles are held.
    bool isCheckedOut(const SimHidDevice& device) const;
    int checkedOutCount() const;
    // Device-change events whose handlers have returned (tests use it to see a pass has run).
    int deviceChangeCount() const { return deviceChangeCount_; }
    // Reports written to any device, in order (report id first).
    const QList<QByteArray>& allWrittenReports() const { return allWritten_; }
    void clearWrittenReports() { allWritten_.clear(); }

    bool CheckOutByID(hid::HidDevice*& device, quint16 vendorId, quint16 productId) override;
    void CheckIn(hid::HidDevice*& device) override;

private:
    friend class SimHidDevice;
    friend class SimHidHandle;
    bool addToBus(std::shared_ptr<SimHidDevice> device);
    void postDeviceChange();
    void deviceChangeNotice();
    void schedulePump();
    void pump();
    bool deliversTo(const SimHidDevice& device) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int deviceChangeCount_ = 0;
    QList<QByteArray> allWritten_;
};

} // namespace sim
