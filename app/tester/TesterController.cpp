// The link to the tester: recognition on the bus, the commands, the two polls and the fall-backs
// of the version handshake.
#include "tester/TesterController.h"

#include "device/TesterIdentity.h"
#include "tester/TesterView.h"

#include <QtDebug>

#include <chrono>

namespace tester {

namespace {
const QString kWaiting = QStringLiteral("En attente de l'appareil ....");
const QString kOff = QStringLiteral("OFF");
} // namespace

TesterController::TesterController(hid::HidDeviceController& bus, TesterView& view, Guard guard, QObject* parent)
    : QObject(parent), bus_(bus), view_(view), guard_(std::move(guard)), running_(functionTable().size()),
      clock_([] {
          const auto now = std::chrono::steady_clock::now().time_since_epoch();
          return std::int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
      })
{
    setObjectName(QStringLiteral("Tester"));
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer3.setObjectName(QStringLiteral("Timer3"));
    Timer3.setInterval(3000);
    Timer3.setTimerType(Qt::PreciseTimer);
    Timer4.setObjectName(QStringLiteral("Timer4"));
    Timer4.setInterval(1000);
    Timer4.setTimerType(Qt::PreciseTimer);
    connectEvents();
    Timer2.start(); // ticks from the start, sending only when marked
}

TesterController::~TesterController() = default;

void TesterController::connectEvents()
{
    Timer1.setHandler([this] { run([this] { Timer1Timer(); }); });
    Timer2.setHandler([this] { run([this] { Timer2Timer(); }); });
    connect(&Timer3, &QTimer::timeout, this, [this] { run([this] { Timer3Timer(); }); });
    connect(&Timer4, &QTimer::timeout, this, [this] { run([this] { Timer4Timer(); }); });
    connect(&bus_, &hid::HidDeviceController::OnDeviceChange, this, [this] { run([this] { DetectarUsb(); }); });
    // Every report comes from the one held device.
    connect(&bus_, &hid::HidDeviceController::OnDeviceData, this,
            [this](hid::HidDevice*, quint8, const QByteArray& data) { run([&] { HidContDeviceData(data); }); });
}

// --- Recognition ---------------------------------------------------------------------------

void TesterController::DetectarUsb()
{
    if (!testerDevice_)
        lookForTester();
    else if (testerDevice_->IsPluggedIn())
        view_.log(QStringLiteral("Est déjà connecté ") + testerDevice_->ProductName());
    else
        release();
}

void TesterController::lookForTester()
{
    if (!bus_.CheckOutByID(testerDevice_, device::VendorId, device::ProductId)) {
        Timer3.stop();
        view_.clearLog();
        view_.log(kWaiting);
        // A tester that the system does not let the user open is there all the same.
        if (bus_.LastCheckOutRefused())
            view_.showAccessRefused();
        else
            view_.showStatus(kWaiting);
        currentFunction_ = kOff;
        testerConnected_ = false;
        return;
    }
    // A device with the tester's ids but other strings (the bootloader) stays held unused
    // until it leaves.
    if (testerDevice_->ProductName() != device::TesterProduct || testerDevice_->VendorName() != device::Manufacturer)
        return;
    recognise();
}

void TesterController::recognise()
{
    view_.showStatus(QStringLiteral("Tester connected"));
    view_.showConnected(true);
    testerConnected_ = true;
    view_.showSavedTestButtons(true);
    view_.clearLog();
    view_.log(QStringLiteral("Tester détecté..."));
    Timer1.start();
    Timer2.start();
    currentCommand_ = kVersionCommand;
    Timer3.start();
    UsbSend(currentCommand_);
}

void TesterController::release()
{
    bus_.CheckIn(testerDevice_);
    Timer1.stop();
    Timer3.stop();
    Timer4.stop();
    view_.trace(QStringLiteral("Libéré!"));
    view_.showStatus(kWaiting);
    view_.showConnected(false);
    currentFunction_ = kOff;
    activeScreen_ = kOff;
    view_.showSavedTestButtons(false);
    view_.hideScreens();
    view_.showFunction(kOff);
    view_.showUpdateButton(false);
    testerConnected_ = false;
}

void TesterController::releaseTester()
{
    if (testerConnected_)
        bus_.CheckIn(testerDevice_);
}

// --- Commands ------------------------------------------------------------------------------

void TesterController::UsbSend(const QString& Comando)
{
    const qsizetype count = qMin(Comando.size(), qsizetype(OutputReportSize - 1));
    for (qsizetype i = 0; i < count; ++i)
        outputReport_[size_t(i) + 1] = quint8(Comando.at(i).unicode() & 0xFF);

    // Only the recognised tester gets commands: a held bootloader may be busy taking firmware.
    if (!testerDevice_ || !testerConnected_ || !testerDevice_->IsPluggedIn())
        return;
    const quint32 length = quint32(qBound(0, int(testerDevice_->Caps().OutputReportByteLength), OutputReportSize));
    quint32 written = 0;
    const bool taken = testerDevice_->WriteFile(outputReport_.data(), length, written) && written >= length;
    // Nothing is sent again. A run of failed writes is said once; a write that goes through ends
    // the run.
    if (taken) {
        writeFailing_ = false;
        return;
    }
    if (writeFailing_)
        return;
    writeFailing_ = true;
    const QString line = QStringLiteral("Write to the tester failed: ") + Comando;
    qWarning().noquote() << line;
    view_.log(line);
}

void TesterController::requestSavedTest(const FunctionRow& row)
{
    Timer1.stop();
    Timer2.stop();
    currentCommand_ = command(row.codeText());
    if (row.saved.requestLog)
        view_.trace(QString::fromUtf8(row.saved.requestLog));
    UsbSend(currentCommand_);
}

void TesterController::resumePolls()
{
    Timer1.start();
    Timer2.start();
}

// --- The polls and the handshake -----------------------------------------------------------

void TesterController::Timer1Timer()
{
    currentCommand_ = kFunctionCommand;
    UsbSend(currentCommand_);
}

void TesterController::Timer2Timer()
{
    if (pollReady_) {
        // A function without a value command of its own gets the last command again.
        if (const FunctionRow* row = findFunction(currentFunction_); row && row->isLive())
            currentCommand_ = command(currentFunction_);
        view_.trace(QStringLiteral("Requesting data..."));
        UsbSend(currentCommand_);
    }
    pollReady_ = false;
}

void TesterController::Timer3Timer()
{
    view_.trace(QStringLiteral("Versión tester no detectada!"));
    Timer3.stop();
    Timer4.start();
    currentCommand_ = kLogoCommand;
    UsbSend(currentCommand_);
}

void TesterController::Timer4Timer()
{
    Timer4.stop();
    view_.trace(QStringLiteral("Versión no detectada"));
    view_.trace(QStringLiteral("Asignamos versión 1.0"));
    logoNumber_ = 1;
    view_.showUpdateButton(true);
}

} // namespace tester
