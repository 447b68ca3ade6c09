// Updates: the handlers that hand on to the updates core, what the window shows of the update
// road, and the look of the update button.
#include "TForm1.h"

#include "ui/GuardedApplication.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QStyle>

namespace {

// Unpolishing and polishing again makes the style sheet re-match its [bevel=...] selectors, which
// a changed dynamic property alone does not do; update() then schedules the repaint.
void restyle(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// The update button's mouse events. A release is handed to the button first, so that its
// click comes before the mouse-up, as it does for the panel the button stands for.
class MouseEventsFilter : public QObject {
public:
    // Parented to the form, so the filter lives as long as the window; it only hands the button's
    // mouse events on to the form's bevel handlers.
    explicit MouseEventsFilter(TForm1* form) : QObject(form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Press and double-click both lower the bevel; returning false still lets the button
            // see them and arm its click.
            ui::guarded([this] { form_->pnlUpdateMouseDown(); });
            return false;
        case QEvent::MouseButtonRelease:
            if (releasing_)
                return false;
            // The release is delivered to the button now, with releasing_ set so that this filter
            // lets the nested delivery through; the button handles it and emits its click before
            // the bevel goes back up.
            releasing_ = true;
            QCoreApplication::sendEvent(watched, event);
            releasing_ = false;
            ui::guarded([this] { form_->pnlUpdateMouseUp(); });
            // The original release is swallowed, since the button has already handled it once.
            return true;
        default:
            return false;
        }
    }

private:
    TForm1* form_;
    bool releasing_ = false;
};

} // namespace

void TForm1::createUpdateComponents()
{
    // A beep the caller supplied stays; only an empty one gets the system sound.
    if (!options_.beep)
        options_.beep = [] { QApplication::beep(); };

    // The raised and lowered outer bevel of the panel.
    pnlUpdate->setProperty("bevel", QStringLiteral("raised"));
    // Appended so earlier rules on the button remain; the lowered rule swaps the light and dark
    // edges and shifts the contents one pixel right and down.
    pnlUpdate->setStyleSheet(pnlUpdate->styleSheet() + QStringLiteral(
        "QPushButton#pnlUpdate[bevel=\"raised\"] { border: 1px solid; border-color: rgb(120,220,120) rgb(0,60,0) "
        "rgb(0,60,0) rgb(120,220,120); padding: 0; }"
        "QPushButton#pnlUpdate[bevel=\"lowered\"] { border: 1px solid; border-color: rgb(0,60,0) rgb(120,220,120) "
        "rgb(120,220,120) rgb(0,60,0); padding: 1px 0 0 1px; }"));
    pnlUpdate->installEventFilter(new MouseEventsFilter(this));
}

void TForm1::startUpdates()
{
    updates::UpdatesView& view = *this;
    updates::TesterSide& testerSide = *this;
    // The window is handed in as both of its private interfaces, and handlers the core runs go
    // through ui::guarded.
    Updates = std::make_unique<updates::UpdateController>(
        view, testerSide,
        updates::UpdateController::Options{AppDir, options_.executablePath, options_.startProgram,
                                           options_.programRunning},
        [](const std::function<void()>& handler) { ui::guarded(handler); }, this);
    // Runs right after the core is built, so a settings file holding the server's password is
    // narrowed to its owner from the start.
    Updates->protectServerPassword();
}

void TForm1::FormActivate()
{
    // Updates must already exist here, because startUpdates is what creates it.
    Updates->checkVersions();
}

void TForm1::pnlUpdateClick()
{
    Updates->updateFirmware();
}

void TForm1::pnlUpdateMouseDown()
{
    pnlUpdate->setProperty("bevel", QStringLiteral("lowered"));
    restyle(pnlUpdate);
}

void TForm1::pnlUpdateMouseUp()
{
    pnlUpdate->setProperty("bevel", QStringLiteral("raised"));
    restyle(pnlUpdate);
}

void TForm1::FtpClient1FtpStatus(int StatusCode, const QString& InfoText)
{
    Updates->FtpClient1FtpStatus(StatusCode, InfoText);
}

void TForm1::FtpClient1FtpError(int ErrorCode, const QString& ErrorText)
{
    Updates->FtpClient1FtpError(ErrorCode, ErrorText);
}

void TForm1::showTransmissionError()
{
    ui::MessageBox(this, QStringLiteral("Error de transmisión 1 !"), QStringLiteral("Information"), 0x140);
}

void TForm1::showSoftwareUpdated()
{
    ui::MessageBox(this, QStringLiteral("A new version of the software has been downloaded and installed!"),
                   QStringLiteral("Software updated"), ui::MbIconInformation);
}

void TForm1::beep()
{
    options_.beep();
}

long double TForm1::LogoNumber() const
{
    return Tester->LogoNumber();
}

qint32 TForm1::TesterFirmwareVersion() const
{
    return Tester->TesterFirmwareVersion();
}

void TForm1::setServerFirmwareVersion(qint32 version)
{
    Tester->setServerFirmwareVersion(version);
}
