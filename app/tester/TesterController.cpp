#include "TesterController.h"

#include "TesterView.h"
#include "TextFormat.h"

#include <QtDebug>

#include <stdexcept>

namespace tester {

namespace {
constexpr quint16 kVendorId = 0x04D8;
constexpr quint16 kProductId = 0xF394;
const QString kProduct = QStringLiteral("Multifunction tester");
const QString kManufacturer = QStringLiteral("Quorvex");
const QString kWaiting = QStringLiteral("En attente de l'appareil ....");
const QString kOff = QStringLiteral("OFF");

const char* const kCylinderTexts[6] = {"Cylinder nº 1..: ", "Cylinder nº 2..: ", "Cylinder nº 3..: ",
                                       "Cylinder nº 4..: ", "Cylinder nº 5..: ", "Cylinder nº 6..: "};

QString format(const char* pattern, long double value)
{
    return text::Format(QString::fromLatin1(pattern), {value});
}
} // namespace

TesterController::TesterController(hid::HidDeviceController& bus, TesterView& view, Guard guard, QObject* parent)
    : QObject(parent), bus_(bus), view_(view), guard_(std::move(guard)), running_(functionTable().size())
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

void TesterController::run(const std::function<void()>& handler) const
{
    if (guard_)
        guard_(handler);
    else
        handler();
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
    if (!bus_.CheckOutByID(testerDevice_, kVendorId, kProductId)) {
        Timer3.stop();
        view_.clearLog();
        view_.log(kWaiting);
        view_.showStatus(kWaiting);
        currentFunction_ = kOff;
        testerConnected_ = false;
        return;
    }
    // A device with the tester's ids but other strings (the bootloader) stays held unused
    // until it leaves.
    if (testerDevice_->ProductName() != kProduct || testerDevice_->VendorName() != kManufacturer)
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
    outputReportLength_ = testerDevice_->Caps().OutputReportByteLength;
    const quint32 length = quint32(qBound(0, outputReportLength_, OutputReportSize));
    testerDevice_->WriteFile(outputReport_.data(), length, writtenCount_);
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

// --- Replies -------------------------------------------------------------------------------

void TesterController::HidContDeviceData(const QByteArray& Data)
{
    const Reply reply = readReply(Data);
    view_.trace(reply.text);
    std::visit([&](const auto& content) { onReply(content, reply.malformed); }, reply.content);
}

void TesterController::dropReply(const QString& why)
{
    const QString line = QStringLiteral("Reply dropped, ") + why;
    qWarning().noquote() << line;
    view_.trace(line);
}

void TesterController::onReply(const VersionReply& reply, const QString& malformed)
{
    // Both fields read before anything changes, so a malformed reply leaves the handshake and
    // its fall-backs running.
    if (!malformed.isEmpty())
        return dropReply(malformed);
    Timer3.stop();
    Timer4.stop();
    view_.trace(QStringLiteral("Versión tester: ") + reply.firmwareText);
    view_.trace(QStringLiteral("Versión logotipo: ") + reply.logoText);
    logoNumber_ = reply.logo;
    applyCompatibilityRule();
    testerFirmwareVersion_ = reply.firmware;
    if (serverFirmwareVersion_ > testerFirmwareVersion_) {
        view_.log(QStringLiteral("Actualizar tester !!!!"));
        view_.showUpdateButton(true);
    } else {
        view_.log(QStringLiteral("Actualización tester no necesaria !"));
    }
}

void TesterController::onReply(const LogoReply& reply, const QString& malformed)
{
    if (!malformed.isEmpty())
        return dropReply(malformed);
    Timer3.stop();
    Timer4.stop();
    view_.trace(QStringLiteral("Versión tester: No detectada, se asigna 1.0 "));
    view_.trace(QStringLiteral("Versión logotipo tester: ") + reply.logoText);
    logoNumber_ = reply.logo;
    applyCompatibilityRule();
    view_.log(QStringLiteral("Actualizar tester !!!!"));
    view_.showUpdateButton(true);
}

void TesterController::applyCompatibilityRule()
{
    if (velko_ && logoNumber_ != 4)
        view_.stopIncompatibleTester();
}

void TesterController::onReply(const FunctionReply& reply, const QString&)
{
    // The code stays as received ("OFF" comes with a NUL); what is shown ends at the NUL.
    currentFunction_ = reply.code;
    view_.showFunction(untilNul(currentFunction_));
    view_.trace(currentFunction_);
    if (activeScreen_ != currentFunction_)
        ActivarPantalla(currentFunction_);
}

void TesterController::onReply(const LiveValueReply& reply, const QString& malformed)
{
    const FunctionRow& row = *reply.row;
    if (activeScreen_ != row.codeText())
        return;
    if (!malformed.isEmpty())
        return dropReply(malformed);

    const LiveScreen& live = row.live;
    const long double reading = scaled(live.scaling, reply.number);
    Running& running = runningOf(row);
    if (reading > running.highest)
        running.highest = reading;
    if (live.lowest.name && reading < running.lowest)
        running.lowest = reading;

    TesterView::LiveTexts texts{format(live.value.format, reading) + QString::fromLatin1(live.valueSuffix),
                                format(live.maximum.format, running.highest), {}};
    if (live.minimum.name)
        texts.minimum = format(live.minimum.format, running.lowest);
    view_.showLiveReading(row, double(reading), texts);
    pollReady_ = true;
}

void TesterController::showReplyFunction(const FunctionRow& row)
{
    currentFunction_ = row.codeText();
    view_.showFunction(currentFunction_);
    view_.trace(currentFunction_);
    if (activeScreen_ != currentFunction_)
        ActivarPantalla(currentFunction_);
}

void TesterController::onReply(const SavedTestReply& reply, const QString& malformed)
{
    const FunctionRow& row = *reply.row;
    const SavedScreen& saved = row.saved;
    view_.clearSavedTest(row);
    showReplyFunction(row);
    const struct {
        TesterView::SavedField field;
        const char* labelFormat;
    } fields[] = {{TesterView::SavedField::Value, saved.value.format},
                  {TesterView::SavedField::Maximum, saved.maximum.format}};
    for (qsizetype i = 0; i < reply.values.size(); ++i) {
        const double value = reply.values[i];
        view_.showSavedField(row, fields[i].field, value, format(fields[i].labelFormat, value),
                             format(saved.reportFormat, value));
    }
    if (!malformed.isEmpty())
        dropReply(malformed);
}

void TesterController::onReply(const CompressionReply& reply, const QString& malformed)
{
    const FunctionRow& row = *reply.row;
    showReplyFunction(row);

    view_.trace(QStringLiteral(" "));
    view_.trace(QStringLiteral("Engine compression"));
    view_.trace(QStringLiteral(" "));
    // The characters as received, not read as numbers: the field 0123 is logged as 012,3.
    for (int n = 1; n <= 6; ++n) {
        const QString& field = reply.fields[size_t(n - 1)];
        view_.trace(QString::fromUtf8(kCylinderTexts[n - 1]) + field.left(3) + QLatin1Char(',') + field.mid(3, 1) +
                    QStringLiteral(" Bar"));
    }
    view_.trace(QStringLiteral(" "));

    view_.clearCompression(row);
    for (qsizetype i = 0; i < reply.cylinders.size(); ++i) {
        cylinderValues_[size_t(i)] = reply.cylinders[i];
        view_.showCylinderParameter(row, int(i) + 1, text::Format(QStringLiteral("Cylinder # %1u: %4.1n Bar"),
                                                             {qint64(i + 1), (long double)reply.cylinders[i]}));
    }
    if (!malformed.isEmpty())
        return dropReply(malformed);
    view_.showCylinders(row, cylinderValues_);
}

// --- Screens and running values ------------------------------------------------------------

void TesterController::ActivarPantalla(const QString& Funcion)
{
    view_.showSavedTestButtons(false);
    if (const FunctionRow* row = findFunction(Funcion); row && activeScreen_ != Funcion) {
        view_.hideScreens();
        view_.trace(QString::fromUtf8(row->switchLog));
        activeScreen_ = Funcion;
        if (row->screen)
            view_.showScreen(*row);
        else if (row->kind == ScreenKind::Menu)
            view_.showSavedTestButtons(true);
        if (row->isLive())
            resetRunningValues(*row);
    }
    pollReady_ = true;
}

void TesterController::resetRunningValues(const FunctionRow& row)
{
    Running& running = runningOf(row);
    running.highest = row.live.highest.start;
    running.lowest = row.live.lowest.start;
}

TesterController::Running& TesterController::runningOf(const FunctionRow& row)
{
    return running_[size_t(indexOf(row))];
}

long double TesterController::RunningValue(QStringView name) const
{
    for (const FunctionRow& row : functionTable()) {
        const Running& running = running_[size_t(indexOf(row))];
        if (row.live.highest.name && name == QLatin1StringView(row.live.highest.name))
            return running.highest;
        if (row.live.lowest.name && name == QLatin1StringView(row.live.lowest.name))
            return running.lowest;
    }
    throw std::out_of_range("no running value " + name.toString().toStdString());
}

} // namespace tester
