// The tester link: recognition on the bus, commands, the reply dispatch, the version
// handshake and the two polls.
#include "TForm1.h"

#include "MessageBox.h"
#include "Reply.h"
#include "TesterIdentity.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtDebug>

#include <cstdio>
#include <cstdlib>

namespace {
const QString kWaiting = QStringLiteral("En attente de l'appareil ....");
} // namespace

void TForm1::DetectarUsb()
{
    if (!TesterDevice) {
        if (!HidCont.CheckOutByID(TesterDevice, device::VendorId, device::ProductId)) {
            Timer3->stop();
            ClearLog();
            LogLine(kWaiting);
            setStatusPanelText(0, kWaiting);
            CurrentFunction = QStringLiteral("OFF");
            TesterConnected = false;
            return;
        }
        // A device with the tester's ids but other strings (the bootloader) stays held unused
        // until it leaves.
        if (TesterDevice->ProductName() != device::TesterProduct || TesterDevice->VendorName() != device::Manufacturer)
            return;
        setStatusPanelText(0, QStringLiteral("Tester connected"));
        showPicture(imgUsb, QStringLiteral("USB_LOGO"));
        showPicture(imgTester, OemBrand == TesterSettings::Edition::Velko ? QStringLiteral("Velko_ON")
                                                                    : QStringLiteral("Orskad_ON"));
        TesterConnected = true;
        setSavedTestButtonsVisible(true);
        ClearLog();
        LogLine(QStringLiteral("Tester détecté..."));
        Timer1->start();
        Timer2->start();
        CurrentCommand = QStringLiteral("KRV52_VERS|");
        Timer3->start();
        UsbSend(CurrentCommand);
        return;
    }

    if (TesterDevice->IsPluggedIn()) {
        LogLine(QStringLiteral("Est déjà connecté ") + TesterDevice->ProductName());
        return;
    }

    HidCont.CheckIn(TesterDevice);
    Timer1->stop();
    Timer3->stop();
    Timer4->stop();
    WriteMemo1(QStringLiteral("Libéré!"));
    setStatusPanelText(0, kWaiting);
    showPicture(imgUsb, QStringLiteral("USB_Logo_BN"));
    showPicture(imgTester, OemBrand == TesterSettings::Edition::Velko ? QStringLiteral("Velko_OFF")
                                                                : QStringLiteral("Orskad_OFF"));
    CurrentFunction = QStringLiteral("OFF");
    ActiveScreen = QStringLiteral("OFF");
    setSavedTestButtonsVisible(false);
    HideGroups();
    lblFuncion->setText(QStringLiteral("OFF"));
    pnlUpdate->hide();
    TesterConnected = false;
}

void TForm1::UsbSend(const QString& Comando)
{
    const qsizetype count = qMin(Comando.size(), qsizetype(OutputReportSize - 1));
    for (qsizetype i = 0; i < count; ++i)
        OutputReport[size_t(i) + 1] = quint8(Comando.at(i).unicode() & 0xFF);

    // Only the recognised tester gets commands: a held bootloader may be busy taking firmware.
    if (!TesterDevice || !TesterConnected || !TesterDevice->IsPluggedIn())
        return;
    OutputReportLength = TesterDevice->Caps().OutputReportByteLength;
    const quint32 length = quint32(qBound(0, OutputReportLength, OutputReportSize));
    TesterDevice->WriteFile(OutputReport.data(), length, WrittenCount);
}

void TForm1::HidContDeviceData(hid::HidDevice*, quint8, const quint8* Data, quint16 Size)
{
    const QString text = reply::fromReport(reinterpret_cast<const char*>(Data), Size);
    WriteMemo1(text);

    if (text.size() < 10 || !text.startsWith(QLatin1String("KRV52_")))
        return;
    const QString code = text.mid(6, 4);
    try {
        if (code == QLatin1String("VERS"))
            VersionReply(text);
        else if (code == QLatin1String("RMLO"))
            LogoReply(text);
        else if (SavedTestReply(text, code)) {
        } else if (code == QLatin1String("FUNC"))
            FunctionReply(text);
        else if (LiveValueReply(text, code)) {
        } else if (code == QLatin1String("COM1"))
            CompressionReply(text);
    } catch (const reply::MalformedReply& error) {
        const QString line = QStringLiteral("Reply dropped, ") + QString::fromStdString(error.what());
        qWarning().noquote() << line;
        WriteMemo1(line);
    }
}

void TForm1::VersionReply(const QString& reply)
{
    // Both fields are read before anything changes, so a malformed reply leaves the
    // handshake and its fall-backs running.
    const qint32 logo = reply::decimalField(reply, 16, 18);
    const qint32 version = reply::decimalField(reply, 12, 14);

    Timer3->stop();
    Timer4->stop();
    WriteMemo1(QStringLiteral("Versión tester: ") + reply::field(reply, 12, 14));
    WriteMemo1(QStringLiteral("Versión logotipo: ") + reply::field(reply, 16, 18));
    LogoNumber = logo;
    ApplyCompatibilityRule();
    TesterFirmwareVersion = version;
    if (ServerFirmwareVersion > TesterFirmwareVersion) {
        LogLine(QStringLiteral("Actualizar tester !!!!"));
        pnlUpdate->show();
    } else {
        LogLine(QStringLiteral("Actualización tester no necesaria !"));
    }
}

void TForm1::LogoReply(const QString& reply)
{
    const qint32 logo = reply::decimalField(reply, 12, 16);

    Timer3->stop();
    Timer4->stop();
    WriteMemo1(QStringLiteral("Versión tester: No detectada, se asigna 1.0 "));
    WriteMemo1(QStringLiteral("Versión logotipo tester: ") + reply::field(reply, 12, 16));
    LogoNumber = logo;
    ApplyCompatibilityRule();
    LogLine(QStringLiteral("Actualizar tester !!!!"));
    pnlUpdate->show();
}

void TForm1::ApplyCompatibilityRule()
{
    if (OemBrand != TesterSettings::Edition::Velko || LogoNumber == 4)
        return;
    ui::MessageBox(this, QStringLiteral("This tester is not compatible with the software"),
                   QStringLiteral("Tester not compatible"), ui::MbIconInformation);
    // The one stop of the program that skips the shutdown steps.
    std::fflush(nullptr);
    std::_Exit(1);
}

void TForm1::FunctionReply(const QString& reply)
{
    // The code stays as received ("OFF" comes with a NUL); what is shown ends at the NUL.
    CurrentFunction = reply::field(reply, 12, 15);
    lblFuncion->setText(reply::untilNul(CurrentFunction));
    WriteMemo1(CurrentFunction);
    if (ActiveScreen != CurrentFunction)
        ActivarPantalla(CurrentFunction);
}

void TForm1::Timer1Timer()
{
    CurrentCommand = QStringLiteral("KRV52_FUNC|");
    UsbSend(CurrentCommand);
}

void TForm1::Timer2Timer()
{
    if (PollReady) {
        const QString command = LiveCommandFor(CurrentFunction);
        if (!command.isEmpty())
            CurrentCommand = command;
        WriteMemo1(QStringLiteral("Requesting data..."));
        UsbSend(CurrentCommand);
    }
    PollReady = false;
}

void TForm1::Timer3Timer()
{
    WriteMemo1(QStringLiteral("Versión tester no detectada!"));
    Timer3->stop();
    Timer4->start();
    CurrentCommand = QStringLiteral("KRV52_RMLO|");
    UsbSend(CurrentCommand);
}

void TForm1::Timer4Timer()
{
    Timer4->stop();
    WriteMemo1(QStringLiteral("Versión no detectada"));
    WriteMemo1(QStringLiteral("Asignamos versión 1.0"));
    LogoNumber = 1;
    pnlUpdate->show();
}
