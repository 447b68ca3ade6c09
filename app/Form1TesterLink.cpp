// The tester link: the handlers that hand on to the tester's controller, and what the window
// shows of the link.
#include "TForm1.h"

#include "hid/HidAccess.h"

#include "ui/MessageBox.h"

#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

void TForm1::DetectarUsb()
{
    Tester->DetectarUsb();
}

void TForm1::HidContDeviceData(hid::HidDevice*, quint8, const QByteArray& Data)
{
    Tester->HidContDeviceData(Data);
}

void TForm1::UsbSend(const QString& Comando)
{
    Tester->UsbSend(Comando);
}

void TForm1::Timer1Timer()
{
    Tester->Timer1Timer();
}

void TForm1::Timer2Timer()
{
    Tester->Timer2Timer();
}

void TForm1::Timer3Timer()
{
    Tester->Timer3Timer();
}

void TForm1::Timer4Timer()
{
    Tester->Timer4Timer();
}

void TForm1::showStatus(const QString& text)
{
    setStatusPanelText(0, text);
    statusPanels_[0]->setToolTip(QString());
}

void TForm1::showAccessRefused()
{
    // Wider than the panel: the whole text, commands included, stays readable as its tip.
    const QString text = hid::accessDeniedStatus(AppDir);
    setStatusPanelText(0, text);
    statusPanels_[0]->setToolTip(text);
}

void TForm1::showConnected(bool connected)
{
    const bool velko = OemBrand == Edition::Velko;
    showPicture(imgUsb, connected ? QStringLiteral("USB_LOGO") : QStringLiteral("USB_Logo_BN"));
    showPicture(imgTester, QString::fromLatin1(velko ? "Velko_%1" : "Orskad_%1")
                               .arg(QLatin1String(connected ? "ON" : "OFF")));
}

void TForm1::showSavedTestButtons(bool visible)
{
    for (const RowWidgets& row : rows_) {
        if (row.request)
            row.request->setVisible(visible);
    }
}

void TForm1::showUpdateButton(bool visible)
{
    pnlUpdate->setVisible(visible);
}

void TForm1::showFunction(const QString& code)
{
    lblFuncion->setText(code);
}

void TForm1::stopIncompatibleTester()
{
    ui::MessageBox(this, QStringLiteral("This tester is not compatible with the software"),
                   QStringLiteral("Tester not compatible"), ui::MbIconInformation);
    // The one stop of the program that skips the shutdown steps.
    std::fflush(nullptr);
    std::_Exit(1);
}
