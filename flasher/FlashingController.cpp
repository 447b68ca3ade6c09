// The flashing controller: recognition of the bootloader, its replies, and the end after the
// update.
#include "FlashingController.h"

#include "device/TesterIdentity.h"
#include "FirmwareImage.h"
#include "FlasherView.h"

namespace korlune {

FlashingController::FlashingController(hid::HidDeviceController& bus, FlasherView& view,
                                       const QString& flasherFolder, ReplyBounds replyBounds, Guard guard,
                                       QObject* parent)
    : QObject(parent), bus_(bus), view_(view), guard_(std::move(guard)), flasherFolder_(flasherFolder),
      link_(replyBounds, [this](const QString& line) { view_.log(line); })
{
    connect(&bus_, &hid::HidDeviceController::OnDeviceChange, this, &FlashingController::deviceChange);
    connect(&bus_, &hid::HidDeviceController::OnDeviceData, this,
            [this](hid::HidDevice* device, quint8 reportId, const QByteArray& report) {
                run([&] { HidContDeviceData(device, reportId, report); });
            });
}

FlashingController::~FlashingController()
{
    link_.setDevice(nullptr);
    if (bootloaderDevice_)
        bus_.CheckIn(bootloaderDevice_);
}

const QString& FlashingController::text(FlasherMessage message) const
{
    return flasherTexts_.at(message, languageIndex_);
}

void FlashingController::deviceChange()
{
    // An error that escapes the handler (a missing or malformed image, a reply that never
    // came) ends it and is shown in the default error box; the program keeps running.
    run([this] { DetectarUSB(); });
    if (!updateRunning_)
        return;
    // The update has ended and the user has closed the box of its error, if any: only now
    // may a close take effect, so a failure is never hidden by the program's end.
    updateRunning_ = false;
    if (closeRequested_)
        view_.closeAfterUpdate();
}

bool FlashingController::mayClose()
{
    // The update runs inside the device-change event; it goes on to its end, and the window
    // closes once it has returned and the box of an error that stopped it has been closed.
    if (!updateRunning_)
        return true;
    closeRequested_ = true;
    return false;
}

int FlashingController::exitCode() const
{
    return updateStarted_ && !updateFinished_ ? 1 : 0;
}

void FlashingController::DetectarUSB()
{
    // An update that an error stopped is not tried again in this run: the tester stays in
    // bootloader mode and a new start of the flasher takes it from there.
    if (updateStarted_ && !updateFinished_)
        return;
    if (!bootloaderDevice_) {
        if (!bus_.CheckOutByID(bootloaderDevice_, device::VendorId, device::ProductId)) {
            view_.log(QStringLiteral("Esperando dispositivo ...."));
            return;
        }
        // Any other device with the tester's ids (its running firmware) stays held silently
        // until it leaves the bus.
        if (bootloaderDevice_->IsPluggedIn() && bootloaderDevice_->ProductName() == device::BootloaderProduct)
            recognised();
        return;
    }
    if (bootloaderDevice_->IsPluggedIn()) {
        view_.log(QStringLiteral("Ya está conectado ") + bootloaderDevice_->ProductName());
        return;
    }
    released();
}

void FlashingController::recognised()
{
    link_.clearReply();
    updateFinished_ = false;
    lastPercent_ = 0;
    link_.setDevice(bootloaderDevice_);
    link_.command(BootloaderLink::CmdSync);
    view_.log(QStringLiteral("Conectado"));
    view_.clearStatus();
    view_.addStatusLine(text(FlasherMessage::MsgDeviceConnected));

    updateStarted_ = true;
    updateRunning_ = true;
    try {
        Actualizar();
    } catch (const ReplyWaitError& error) {
        view_.log(error.message());
        view_.addStatusLine(error.message()); // stays in view after the error box
        throw;
    } catch (const FirmwareImageError& error) {
        view_.log(error.message());
        // The image is read before anything is sent but the sync: the window keeps saying so.
        view_.addStatusLine(QStringLiteral("The update did not start: ") + error.message());
        throw;
    } catch (const std::exception& error) {
        view_.log(QString::fromUtf8(error.what()));
        throw;
    }
}

void FlashingController::released()
{
    link_.setDevice(nullptr);
    bus_.CheckIn(bootloaderDevice_);
    ignoredReportLogged_ = false;
    if (!updateFinished_)
        return;
    view_.log(QStringLiteral("Liberado!"));
    view_.addStatusLine(text(FlasherMessage::MsgUpdateFinished));
    view_.showUpdateFinished(text(FlasherMessage::MsgUpdateFinished));
    view_.terminate();
}

void FlashingController::HidContDeviceData(hid::HidDevice* HidDev, quint8 ReportID, const QByteArray& Data)
{
    Q_UNUSED(ReportID);
    if (HidDev && HidDev == link_.device()) {
        link_.replyReceived(Data);
        return;
    }
    // A held device that is not the recognised bootloader (the tester's running firmware)
    // answers no wait: its reports are logged, the first of each hold only.
    if (HidDev && HidDev == bootloaderDevice_ && !ignoredReportLogged_) {
        ignoredReportLogged_ = true;
        view_.log(QStringLiteral("Report of %1 ignored: not the bootloader (its further reports are not logged)")
                      .arg(HidDev->ProductName()));
    }
}

} // namespace korlune
