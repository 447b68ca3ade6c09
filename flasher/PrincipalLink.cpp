// TPrincipal: recognition of the bootloader, its replies, and the end after the update.
#include "TPrincipal.h"

#include "FirmwareImage.h"
#include "GuardedApplication.h"
#include "MessageBox.h"
#include "TesterIdentity.h"

#include <QMetaObject>
#include <QPlainTextEdit>

void TPrincipal::deviceChange()
{
    // An error that escapes the handler (a missing or malformed image, a reply that never
    // came) ends it and is shown in the default error box; the program keeps running.
    ui::guarded([this] { DetectarUSB(); });
    if (!updateRunning_)
        return;
    // The update has ended and the user has closed the box of its error, if any: only now
    // may a close take effect, so a failure is never hidden by the program's end.
    updateRunning_ = false;
    if (closeRequested_)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TPrincipal::DetectarUSB()
{
    // An update that an error stopped is not tried again in this run: the tester stays in
    // bootloader mode and a new start of the flasher takes it from there.
    if (updateStarted_ && !UpdateFinished)
        return;
    if (!BootloaderDevice) {
        if (!HidCont.CheckOutByID(BootloaderDevice, device::VendorId, device::ProductId)) {
            log(QStringLiteral("Esperando dispositivo ...."));
            return;
        }
        // Any other device with the tester's ids (its running firmware) stays held silently
        // until it leaves the bus.
        if (BootloaderDevice->IsPluggedIn() && BootloaderDevice->ProductName() == device::BootloaderProduct)
            recognised();
        return;
    }
    if (BootloaderDevice->IsPluggedIn()) {
        log(QStringLiteral("Ya está conectado ") + BootloaderDevice->ProductName());
        return;
    }
    released();
}

void TPrincipal::recognised()
{
    Link.clearReply();
    UpdateFinished = false;
    LastPercent = 0;
    Link.setDevice(BootloaderDevice);
    Link.command(korlune::BootloaderLink::CmdSync);
    log(QStringLiteral("Conectado"));
    Memo2->clear();
    addLine(Memo2, text(korlune::FlasherMessage::MsgDeviceConnected));

    updateStarted_ = true;
    updateRunning_ = true;
    try {
        Actualizar();
    } catch (const korlune::ReplyWaitError& error) {
        log(error.message());
        addLine(Memo2, error.message()); // stays in view after the error box
        throw;
    } catch (const korlune::FirmwareImageError& error) {
        log(error.message());
        // The image is read before anything is sent but the sync: the window keeps saying so.
        addLine(Memo2, QStringLiteral("The update did not start: ") + error.message());
        throw;
    } catch (const std::exception& error) {
        log(QString::fromUtf8(error.what()));
        throw;
    }
}

void TPrincipal::released()
{
    Link.setDevice(nullptr);
    HidCont.CheckIn(BootloaderDevice);
    ignoredReportLogged_ = false;
    if (!UpdateFinished)
        return;
    log(QStringLiteral("Liberado!"));
    addLine(Memo2, text(korlune::FlasherMessage::MsgUpdateFinished));
    ui::MessageBox(this, text(korlune::FlasherMessage::MsgUpdateFinished), QStringLiteral("Information"),
                   ui::MbIconInformation | ui::MbOk);
    terminate_();
}

void TPrincipal::HidContDeviceData(hid::HidDevice* HidDev, quint8 ReportID, const QByteArray& Data)
{
    Q_UNUSED(ReportID);
    if (HidDev && HidDev == Link.device()) {
        Link.replyReceived(Data);
        return;
    }
    // A held device that is not the recognised bootloader (the tester's running firmware)
    // answers no wait: its reports are logged, the first of each hold only.
    if (HidDev && HidDev == BootloaderDevice && !ignoredReportLogged_) {
        ignoredReportLogged_ = true;
        log(QStringLiteral("Report of %1 ignored: not the bootloader (its further reports are not logged)")
                .arg(HidDev->ProductName()));
    }
}
