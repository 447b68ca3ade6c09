#pragma once

#include "event/HandlerGuard.h"
#include "BootloaderLink.h"
#include "FlasherTexts.h"
#include "hid/HidDeviceController.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace korlune {

class FlasherView;

// The flasher's side of the bus: it waits for the tester's bootloader, and once the bootloader
// is there it loads the firmware image from the flasher's folder and writes it into the
// tester, all inside the controller's device-change event; after the update it ends the
// program when the tester leaves the bus. It tells its view what to show. Its handlers bear
// the names the window gives them. Main thread only; the bus and the view belong to the
// caller and outlive it.
class FlashingController : public QObject {
    Q_OBJECT
public:
    // Runs each handler of an event (a device change, a report); the window passes the guard
    // that shows an escaping error in the default error box.
    using Guard = event::HandlerGuard;

    // `flasherFolder`: where the firmware image lies. `replyBounds`: how long each reply wait
    // of the update waits.
    FlashingController(hid::HidDeviceController& bus, FlasherView& view, const QString& flasherFolder,
                       ReplyBounds replyBounds = {}, Guard guard = {}, QObject* parent = nullptr);
    ~FlashingController() override;

    // The language of every user text (0 to 8); chosen once, before the first event.
    void setLanguageIndex(int languageIndex) { languageIndex_ = languageIndex; }
    int LanguageIndex() const { return languageIndex_; }
    const QString& text(FlasherMessage message) const;

    // --- Handlers of the bus's events ------------------------------------------------------
    void DetectarUSB();
    void HidContDeviceData(hid::HidDevice* HidDev, quint8 ReportID, const QByteArray& Data);
    // The update, from the firmware image to the reset of the tester; run by DetectarUSB.
    void Actualizar();

    // --- The end of the run ------------------------------------------------------------------
    // Whether the window may close now. During the update it may not: the close is kept and
    // asked for again (closeAfterUpdate) once the update and the box of its error are over.
    bool mayClose();
    // 0, unless an update was started in this run and stopped by an error before its end
    // (the tester is then in bootloader mode, perhaps erased): 1.
    int exitCode() const;

    // --- State -----------------------------------------------------------------------------
    hid::HidDevice* BootloaderDevice() const { return bootloaderDevice_; }
    bool UpdateFinished() const { return updateFinished_; }
    int LastPercent() const { return lastPercent_; }
    int ProgressLine() const { return progressLine_; }
    const std::vector<quint8>& RawImage() const { return rawImage_; }
    const std::vector<quint8>& PackedImage() const { return packedImage_; }

private:
    // The bus's device-change event: DetectarUSB, the box of an error that escapes it, then a
    // close that was asked for during an update.
    void deviceChange();
    void recognised();
    void released();
    // The 24 data reports of one block; with `sent`, the progress follows them.
    void sendBlock(const quint8* block, qsizetype* sent);
    void showProgress(qsizetype sent);

    hid::HidDeviceController& bus_;
    FlasherView& view_;
    Guard guard_;
    void run(const std::function<void()>& handler) const { event::runGuarded(guard_, handler); }
    QString flasherFolder_;
    const FlasherTexts flasherTexts_;
    int languageIndex_ = 0;
    BootloaderLink link_;

    hid::HidDevice* bootloaderDevice_ = nullptr;
    bool updateFinished_ = false;
    int lastPercent_ = 0;
    int progressLine_ = 0;
    std::vector<quint8> rawImage_;
    std::vector<quint8> packedImage_;

    bool updateStarted_ = false;       // at most one update per run
    bool updateRunning_ = false;       // until the update and the box of its error are over
    bool closeRequested_ = false;      // a close during the update takes effect after it
    bool ignoredReportLogged_ = false; // a report of the held device that is not the bootloader
};

} // namespace korlune
