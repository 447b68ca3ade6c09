#pragma once

#include "GuardedApplication.h"
#include "HidDeviceController.h"
#include "PngImage.h"
#include "PollTimer.h"
#include "TesterSettings.h"

#include <QByteArray>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace ui {
class GradientGroupBox;
}
namespace instruments {
class AngularGauge;
class SegmentedBar;
}
namespace chart {
class BarChart;
}
namespace report {
class ReportProject;
class ReportSystem;
class PdfRenderer;
class DataConnection;
}
namespace ftp {
class FtpClient;
}

class ActivationWatch;
class TForm2;
class TForm3;

// What the main window takes from outside: the HID bus, the path of the running executable
// (its folder is the program folder) and whether the layout shows the diagnostic log.
struct Form1Options {
    QString executablePath;
    bool showLog = TARNVALE_SHOW_LOG;
};

// The main window of the companion program. One per run; it holds the program-wide state, so
// every member is touched on the main thread only.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(hid::HidDeviceController& hidCont, const Form1Options& options, QWidget* parent = nullptr);
    ~TForm1() override;

    // The details dialogs, created after the main window (they read the settings file from
    // the program folder that the main window notes).
    void setDetailsDialogs(TForm3* workshop, TForm2* customer);

    // --- Program-wide state -------------------------------------------------------------
    hid::HidDevice* TesterDevice = nullptr;
    bool TesterConnected = false;
    QString CurrentFunction;
    QString ActiveScreen;
    bool PollReady = false;
    QString CurrentCommand;
    long double LogoNumber = 0;
    qint32 TesterFirmwareVersion = 9999;
    qint32 ServerFirmwareVersion = 0;
    QString AppDir;
    TesterSettings::Edition OemBrand = TesterSettings::Edition::Own;
    ui::PngImage PngLoader;

    // The output report: byte 0 is the report id, never written.
    static constexpr int OutputReportSize = 65;
    std::array<quint8, OutputReportSize> OutputReport{};
    qint32 OutputReportLength = 0;
    quint32 WrittenCount = 0;

    // Running values of the live screens, started afresh by the switch to their screen.
    long double MaxOil = 0, MaxM003 = 0, MinM003 = 0, MaxLoss = 0, MaxVacuum = 0, MaxFuel = 0,
                MaxAdblue = 0, MaxCooling = 0, MaxM300 = 0, MaxM2K = 0, MaxCRHP = 0, MaxHPPE = 0,
                MaxParticle = 0;

    // Cylinder values of the last compression reply, in bar.
    std::array<double, 6> CylinderValues{};

    // --- Handlers and operations --------------------------------------------------------
    void DetectarUsb();
    void HidContDeviceData(hid::HidDevice* HidDev, quint8 ReportID, const quint8* Data, quint16 Size);
    void UsbSend(const QString& Comando);
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void ActivarPantalla(const QString& Funcion);
    void HideGroups();
    void WriteMemo1(const QString& Texto);
    void MenuCustomerOnClick();
    void MenuWorkshopOnClick();
    void pnlUpdateClick();

    // Live screens' reset buttons.
    void btnResetMaxOilClick();
    void btnResetMaxMinM003Click();
    void btnResetMaxLossClick();
    void btnResetMaxVacuumClick();
    void btnResetFuelClick();
    void btnResetAdblueClick();
    void btnResetCoolingClick();
    void btnResetM300Click();
    void btnResetM2K_Click();
    void btnResetCRHPClick();
    void btnResetFSIClick();
    void btnResetParticleClick();

    // Saved tests.
    void btnSavedAdblueClick();
    void btnSavedFuelClick();
    void btnSavedCoolingClick();
    void btnSavedOilClick();
    void btnSavedHPClick();
    void btnSavedFSIClick();
    void btnSavedCompressionClick();
    void btnExitSavedAdblueClick();
    void btnExitSavedFuelClick();
    void btnExitSavedCoolingClick();
    void btnExitSavedOilClick();
    void btnExitSavedHPClick();
    void btnExitSavedFsiClick();
    void btnExitCompressionClick();

    // Printing (Form1Printing.cpp): the print operation for each saved screen.
    void btnPrintCompressionClick();
    void btnPrintHPClick();
    void btnPrintAdblueClick();
    void btnPrintFuelClick();
    void btnPrintSavedCoolingClick();
    void btnPrintSavedOilClick();
    void btnPrintSavedFsiClick();
    // -- printing members go here --
    // The print operation of the seven buttons, on the button's project: the details read anew
    // from the settings file, the detail parameters (and "Logotipo" in the Velko edition) set,
    // then open, execute, close. Errors reach the caller.
    void PrintReport(report::ReportProject& project);
    // The report connections' handlers: one graphic column, and one row holding the chart.
    void RvCustomConnection1GetCols(report::DataConnection* Connection);
    void RvCustomConnection1GetRow(report::DataConnection* Connection);
    void RvCustomConnection2GetCols(report::DataConnection* Connection);
    void RvCustomConnection2GetRow(report::DataConnection* Connection);
    void RvCustomConnection3GetCols(report::DataConnection* Connection);
    void RvCustomConnection3GetRow(report::DataConnection* Connection);
    void RvCustomConnection4GetCols(report::DataConnection* Connection);
    void RvCustomConnection4GetRow(report::DataConnection* Connection);
    void RvCustomConnection5GetCols(report::DataConnection* Connection);
    void RvCustomConnection5GetRow(report::DataConnection* Connection);
    void RvCustomConnection6GetCols(report::DataConnection* Connection);
    void RvCustomConnection6GetRow(report::DataConnection* Connection);
    void RvCustomConnection7GetCols(report::DataConnection* Connection);
    void RvCustomConnection7GetRow(report::DataConnection* Connection);
    // The details of the last print; empty before the first.
    QString CustomerVin, CustomerBrand, CustomerModel, CustomerPlate, CustomerName, CustomerSurname,
        WorkshopName, WorkshopAddress1, WorkshopAddress2, WorkshopWebsite, WorkshopPhone, WorkshopEmail;
    // The report engine (a child of the window), its PDF renderer and the seven connections
    // (children of the window, found by name by the templates).
    report::ReportSystem* RvSystem1 = nullptr;
    std::shared_ptr<report::PdfRenderer> RvRenderPDF1;
    report::DataConnection *RvCustomConnection1 = nullptr, *RvCustomConnection2 = nullptr,
                           *RvCustomConnection3 = nullptr, *RvCustomConnection4 = nullptr,
                           *RvCustomConnection5 = nullptr, *RvCustomConnection6 = nullptr,
                           *RvCustomConnection7 = nullptr;

    // Updates (Form1Updates.cpp).
    // -- update members go here --
    void FtpClient1FtpStatus(int StatusCode, const QString& InfoText);
    void FtpClient1FtpError(int ErrorCode, const QString& ErrorText);
    void pnlUpdateMouseDown();
    void pnlUpdateMouseUp();
    // Owned by the window; destroyed at shutdown when a connection is still open.
    ftp::FtpClient* FtpClient1 = nullptr;
    QString FtpMode;            // "version", "exe" or "firmware": what the open connection is for
    qint32 ServerPcVersion = 0; // newest program version on the server, in hundredths
    // Starts a program without a shell and without waiting for it; tests replace it.
    std::function<void(const QString& program, const QStringList& arguments)> StartProgram;
    // The default system sound; tests replace it.
    std::function<void()> Beep;

    // The diagnostic log keeps this many of its last lines, visible or not.
    static constexpr int LogLineLimit = 5000;
    // The diagnostic log's lines, and its two ways of taking one.
    QStringList logLines() const;
    void LogLine(const QString& line);
    void ClearLog();

    QString statusPanelText(int panel) const;

    // The value command of a live function ("KRV52_OIL_|" for "OIL_"), empty for other codes.
    static QString LiveCommandFor(const QString& code);

    // --- Components (objectName = member name) ------------------------------------------
    QAction* MenuPrincipal = nullptr;    // "Customer details", on the menu bar itself
    QAction* Workshopdetails2 = nullptr; // "Workshop details"
    QStatusBar* StatusBar = nullptr;
    QLabel* imgTester = nullptr;
    QLabel* imgUsb = nullptr;
    QLabel* lblFuncion = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* pnlUpdate = nullptr;

    ui::GradientGroupBox *GroupOil = nullptr, *GroupM003 = nullptr, *GroupLoss = nullptr,
                         *GroupVacuum = nullptr, *GroupFuel = nullptr, *GroupAdblue = nullptr,
                         *GroupParticle = nullptr, *GroupCooling = nullptr, *GroupM300 = nullptr,
                         *GroupM2K_ = nullptr, *GroupCRHP = nullptr, *GroupFSI = nullptr,
                         *GroupCompression = nullptr, *GroupAdBlueSaved = nullptr,
                         *GroupFuelSaved = nullptr, *GroupSavedCooling = nullptr,
                         *GroupSavedOil = nullptr, *GroupSavedHP = nullptr, *GroupSavedFsi = nullptr;

    chart::BarChart* chart1 = nullptr;

    QPushButton *btnSavedAdblue = nullptr, *btnSavedFuel = nullptr, *btnSavedCooling = nullptr,
                *btnSavedOil = nullptr, *btnSavedHP = nullptr, *btnSavedFSI = nullptr,
                *btnSavedCompression = nullptr;

    timer::PollTimer* Timer1 = nullptr;
    timer::PollTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;

    // Report projects, each keeping its parameters for the whole run.
    std::unique_ptr<report::ReportProject> RvProject1, RvProject2, RvProject3, RvProject4,
        RvProject5, RvProject7, RvProject8;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The widgets of one live or saved screen that the replies write to.
    struct LiveScreenWidgets {
        instruments::AngularGauge* gauge = nullptr;
        instruments::SegmentedBar* bar = nullptr;
        QLabel* value = nullptr;
        QLabel* maximum = nullptr;
        QLabel* minimum = nullptr;
    };
    struct SavedScreenWidgets {
        instruments::AngularGauge* gauge = nullptr;
        QLabel* value = nullptr;
        QLabel* maximum = nullptr;
        chart::BarChart* chart = nullptr;
    };

    void createComponents();
    void createLiveScreens();
    void createSavedScreens();
    void createReportComponents(); // Form1Printing.cpp
    void createUpdateComponents(); // Form1Updates.cpp
    // Shutdown steps of the updates: end an open connection (deleting a downloaded executable),
    // then install a downloaded executable once verified.
    void closeUpdateConnection();
    void installDownloadedExecutable();
    // Start-up step of the updates: a settings file that holds the server's password is
    // narrowed to its owner's access.
    void protectServerPassword();
    void FormCreate();
    void FormClose();
    void FormActivate();

    // The settings file beside the program.
    TesterSettings settingsFile() const;
    void showPicture(QLabel* image, const QString& resourceName);
    void setSavedTestButtonsVisible(bool visible);
    void setStatusPanelText(int panel, const QString& text);
    // Connects a button's click to a handler; an error escaping it goes to the default error box.
    template <class Widget> void onClick(Widget* widget, void (TForm1::*handler)())
    {
        connect(widget, &Widget::clicked, this, [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
    }

    // Reply branches; each throws MalformedReply for a field that does not read as a number.
    void VersionReply(const QString& reply);
    void LogoReply(const QString& reply);
    void FunctionReply(const QString& reply);
    // These two return false when `code` is not one of theirs.
    bool LiveValueReply(const QString& reply, const QString& code);
    bool SavedTestReply(const QString& reply, const QString& code);
    void CompressionReply(const QString& reply);
    void ApplyCompatibilityRule();
    void ResetRunningValues(const QString& code);
    void RequestSavedTest(const QString& code, const QString& logLine);
    void CloseSavedScreen(QWidget* screen);

    hid::HidDeviceController& HidCont;
    ActivationWatch* activation_ = nullptr;
    QSize outerSize_;
    bool placed_ = false;
    Form1Options options_;
    QLabel* statusPanels_[2] = {nullptr, nullptr};
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;

    std::array<LiveScreenWidgets, 12> live_{};
    std::array<SavedScreenWidgets, 6> saved_{};
};
