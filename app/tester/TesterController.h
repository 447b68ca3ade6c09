#pragma once

#include "event/HandlerGuard.h"
#include "edition/Edition.h"
#include "hid/HidDeviceController.h"
#include "tester/FunctionTable.h"
#include "tester/Protocol.h"
#include "tester/WarningLimit.h"
#include "timer/PollTimer.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tester {

class TesterView;

// The link to the tester: recognition on the bus, the commands, every reply, the version
// handshake with its two fall-backs, the two polls, the screen switch and the running values
// of the live screens. It tells its view what to show. Its handlers bear the names the window
// gives them. Main thread only; the bus and the view belong to the caller and outlive it.
class TesterController : public QObject {
    Q_OBJECT
public:
    // Runs each handler of an event (a device change, a report, a tick); the window passes the
    // guard that shows an escaping error in the default error box.
    using Guard = event::HandlerGuard;

    static constexpr int OutputReportSize = 65;

    TesterController(hid::HidDeviceController& bus, TesterView& view, Guard guard = {}, QObject* parent = nullptr);
    ~TesterController() override;

    // In the Velko edition only a tester with logo number 4 is served.
    void setEdition(Edition edition) { edition_ = edition; }

    // --- Handlers of the link's events ---------------------------------------------------
    void DetectarUsb();
    void HidContDeviceData(const QByteArray& Data);
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();

    // --- Operations ------------------------------------------------------------------------
    // A write that fails or hands on fewer bytes than the report's length is logged (and
    // written to standard error) once for a run of such writes; it is not sent again.
    void UsbSend(const QString& Comando);
    void ActivarPantalla(const QString& Funcion);
    // A saved-test button: both polls stop and the test's command goes out once.
    void requestSavedTest(const FunctionRow& row);
    // A saved screen's close button: both polls run again.
    void resumePolls();
    // A reset button: the running values of the live screen back to their starts.
    void resetRunningValues(const FunctionRow& row);
    // The newest firmware version of the last completed version check.
    void setServerFirmwareVersion(qint32 version) { serverFirmwareVersion_ = version; }
    // At shutdown: a recognised tester goes back to the bus.
    void releaseTester();
    // The clock that bounds the warnings of dropped replies (milliseconds, never going back);
    // the system's steady clock unless set.
    void setClock(std::function<std::int64_t()> nowMs) { clock_ = std::move(nowMs); }

    // --- State -----------------------------------------------------------------------------
    hid::HidDevice* TesterDevice() const { return testerDevice_; }
    bool TesterConnected() const { return testerConnected_; }
    const QString& CurrentFunction() const { return currentFunction_; }
    const QString& ActiveScreen() const { return activeScreen_; }
    bool PollReady() const { return pollReady_; }
    const QString& CurrentCommand() const { return currentCommand_; }
    long double LogoNumber() const { return logoNumber_; }
    qint32 TesterFirmwareVersion() const { return testerFirmwareVersion_; }
    qint32 ServerFirmwareVersion() const { return serverFirmwareVersion_; }
    // A running value by its name ("MaxOil", "MinM003"...); throws std::out_of_range for
    // another name.
    long double RunningValue(QStringView name) const;
    const std::array<double, 6>& CylinderValues() const { return cylinderValues_; }

private:
    // The running maximum and minimum of one live screen.
    struct Running {
        long double highest = 0, lowest = 0;
    };

    void connectEvents();

    void lookForTester();
    void recognise();
    void release();

    // One handler per kind of reply; `malformed` names a field that did not read.
    void onReply(const OtherReply&, const QString&) {}
    void onReply(const VersionReply& reply, const QString& malformed);
    void onReply(const LogoReply& reply, const QString& malformed);
    void onReply(const FunctionReply& reply, const QString& malformed);
    void onReply(const LiveValueReply& reply, const QString& malformed);
    void onReply(const SavedTestReply& reply, const QString& malformed);
    void onReply(const CompressionReply& reply, const QString& malformed);
    void applyCompatibilityRule();
    // The code as the tester sent it (or a reply's own code) becomes the current function; its
    // screen comes up.
    void showFunction(const QString& code);
    void dropReply(const QString& why);
    Running& runningOf(const FunctionRow& row);

    hid::HidDeviceController& bus_;
    TesterView& view_;
    Guard guard_;
    void run(const std::function<void()>& handler) const { event::runGuarded(guard_, handler); }
    Edition edition_ = Edition::Own;

    hid::HidDevice* testerDevice_ = nullptr;
    bool testerConnected_ = false;
    QString currentFunction_ = QStringLiteral("OFF");
    QString activeScreen_ = QStringLiteral("OFF");
    bool pollReady_ = false;
    QString currentCommand_;
    long double logoNumber_ = 0;
    qint32 testerFirmwareVersion_ = 9999;
    qint32 serverFirmwareVersion_ = 0;
    std::vector<Running> running_; // by row of the function table
    std::array<double, 6> cylinderValues_{};
    WarningLimit dropWarnings_;
    std::function<std::int64_t()> clock_;

    // The output report: byte 0 is the report id, never written.
    std::array<quint8, OutputReportSize> outputReport_{};
    bool writeFailing_ = false; // the last write failed or was short

    timer::PollTimer Timer1{1000, this}; // function poll
    timer::PollTimer Timer2{200, this};  // value poll
    QTimer Timer3{this};                 // version fall-back
    QTimer Timer4{this};                 // logo fall-back
};

} // namespace tester
