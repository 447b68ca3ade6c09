#pragma once

#include "hid/HidDeviceController.h"
#include "settings/TesterSettings.h"
#include "tester/TesterController.h"
#include "tester/TesterView.h"
#include "ui/PngImage.h"
#include "updates/TesterSide.h"
#include "updates/UpdateController.h"
#include "updates/UpdatesView.h"

#include <QByteArray>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRect;
class QStatusBar;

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
namespace look {
struct Button;
}

class ActivationWatch;
class TForm2;
class TForm3;
struct Form1Probe;

// What the main window takes from outside: the path of the running executable (its folder is
// the program folder), whether the layout shows the diagnostic log, how it starts a program and
// asks whether that still runs, and how it beeps (by default without a shell and without
// waiting, the system's own view of the process, and the system sound).
struct Form1Options {
    QString executablePath;
    bool showLog = TARNVALE_SHOW_LOG;
    // Starts the program without waiting for it; returns its process id, 0 when it did not start.
    std::function<qint64(const QString& program, const QStringList& arguments)> startProgram;
    // Whether the program of that process id still runs.
    std::function<bool(qint64 processId)> programRunning;
    std::function<void()> beep;
};

// The main window of the companion program. One per run, main thread only. It draws what the
// tester's controller and the updates core tell it, and holds the printing and the details
// dialogs. The HID bus belongs to the caller and outlives the window.
class TForm1 : public QMainWindow,
               private tester::TesterView,
               private updates::UpdatesView,
               private updates::TesterSide {
    Q_OBJECT
public:
    TForm1(hid::HidDeviceController& hidCont, const Form1Options& options, QWidget* parent = nullptr);
    ~TForm1() override;

    // The details dialogs, created after the main window (they read the settings file from
    // the program folder that the main window notes).
    void setDetailsDialogs(TForm3* workshop, TForm2* customer);

    // The link to the tester, which holds the state of the link.
    tester::TesterController& tester() { return *Tester; }
    const tester::TesterController& tester() const { return *Tester; }
    // The program folder, with a trailing separator.
    const QString& appDir() const { return AppDir; }
    // The edition the settings file chose at start-up.
    Edition oemBrand() const { return OemBrand; }

    // The diagnostic log keeps this many of its last lines, visible or not.
    static constexpr int logLineLimit() { return 5000; }
    // The diagnostic log's lines; to log a line (kept whether the log is shown or not); to
    // clear it.
    QStringList logLines() const;
    void LogLine(const QString& line);
    void ClearLog();

    QString statusPanelText(int panel) const;

public slots:
    // The tester link: the controller runs these on its events; here they hand on to it.
    void DetectarUsb();
    void HidContDeviceData(hid::HidDevice* HidDev, quint8 ReportID, const QByteArray& Data);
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

    // Updates (Form1Updates.cpp): the update button's click and the FTP client's events hand on
    // to the updates core; the button's bevel is the window's own.
    void pnlUpdateClick();
    void pnlUpdateMouseDown();
    void pnlUpdateMouseUp();
    void FtpClient1FtpStatus(int StatusCode, const QString& InfoText);
    void FtpClient1FtpError(int ErrorCode, const QString& ErrorText);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend struct Form1Probe; // the window tests' view of the printing and update state

    // The widgets of one row of the function table, and its report.
    struct RowWidgets {
        ui::GradientGroupBox* screen = nullptr;
        instruments::AngularGauge* gauge = nullptr;
        instruments::SegmentedBar* bar = nullptr;
        QLabel* value = nullptr;
        QLabel* maximum = nullptr;
        QLabel* minimum = nullptr;
        QPushButton* request = nullptr;
        chart::BarChart* chart = nullptr;
        std::unique_ptr<report::ReportProject> project;
    };
    RowWidgets& widgets(const tester::FunctionRow& row);

    // Layout (Form1Layout.cpp, Form1LiveScreens.cpp, Form1SavedTests.cpp).
    void createComponents();
    void createMenu();
    void createStatusBar();
    void createClientArea();
    void createPictures(QWidget* client);
    void createLog(QWidget* client);
    void createUpdateButton(QWidget* client);
    void createScreens(QWidget* client);
    void createSavedTestButtons(QWidget* client);
    void createScreenContents();
    void createLiveScreen(const tester::FunctionRow& row);
    void createSavedScreen(const tester::FunctionRow& row);
    void createCompressionScreen(const tester::FunctionRow& row);
    void createScreenButtons(const tester::FunctionRow& row);
    void createReportComponents(); // Form1Printing.cpp
    void createReport(const tester::FunctionRow& row);
    void createUpdateComponents(); // Form1Updates.cpp
    // A click of `button` runs `handler`; an error escaping it goes to the default error box.
    void onClick(QAbstractButton* button, std::function<void()> handler);
    // A button of the table on `parent` at `geometry`, its click running `handler`.
    QPushButton* addButton(QWidget* parent, const look::Button& button, const QRect& geometry,
                           std::function<void()> handler);

    void FormCreate();
    void FormClose();
    void FormActivate();
    void setProgramVersion();
    void placeScreens();
    // The edition from the settings file. A settings file that is there but is not used (not a
    // regular file, or far too large) is named once here, in the log and on standard error: its
    // details and update settings read as empty for the whole run.
    void readEdition();

    // Start-up step of the updates: the updates core for the program folder; a settings file
    // that holds the server's password is narrowed to its owner's access.
    void startUpdates();

    // The settings file beside the program.
    TesterSettings settingsFile() const;

    // Printing: the details read anew from the settings file, the detail parameters (and
    // "Logotipo" in the Velko edition) set, then open, execute, close. Errors reach the caller.
    void PrintReport(report::ReportProject& project);
    // The print button of a saved screen: its row's report.
    void print(const tester::FunctionRow& row);
    void readDetails();
    // The handlers of a row's report connection: its one graphic column, and the row of its
    // chart.
    void writeGraphicColumn(report::DataConnection* connection, const tester::FunctionRow& row);
    void writeChart(report::DataConnection* connection, const tester::FunctionRow& row);

    // The close button of a saved screen: the screen hides and both polls run again.
    void closeSavedScreen(const tester::FunctionRow& row);
    void showPicture(QLabel* image, const QString& resourceName);
    void setStatusPanelText(int panel, const QString& text);

    // --- What the tester's controller and the updates core have the window show ----------
    // The log serves both.
    void log(const QString& line) override;
    void trace(const QString& line) override;
    void clearLog() override;
    void showStatus(const QString& text) override;
    void showAccessRefused() override;
    void showConnected(bool connected) override;
    void showSavedTestButtons(bool visible) override;
    void showUpdateButton(bool visible) override;
    void showFunction(const QString& code) override;
    void hideScreens() override;
    void showScreen(const tester::FunctionRow& row) override;
    void showLiveReading(const tester::FunctionRow& row, double reading, const LiveTexts& texts) override;
    void clearSavedTest(const tester::FunctionRow& row) override;
    void showSavedField(const tester::FunctionRow& row, SavedField field, double value, const QString& labelText,
                        const QString& reportText) override;
    void clearCompression(const tester::FunctionRow& row) override;
    void showCylinderParameter(const tester::FunctionRow& row, int cylinder, const QString& text) override;
    void showCylinders(const tester::FunctionRow& row, const std::array<double, 6>& cylinders) override;
    void stopIncompatibleTester() override;
    void showTransmissionError() override;
    void showSoftwareUpdated() override;
    void beep() override;

    // --- What the updates core takes from the tester's link -------------------------------
    long double LogoNumber() const override;
    qint32 TesterFirmwareVersion() const override;
    void setServerFirmwareVersion(qint32 version) override;

    // --- State --------------------------------------------------------------------------
    hid::HidDeviceController& HidCont;
    Form1Options options_;
    std::unique_ptr<tester::TesterController> Tester;
    // Created by FormCreate, once the program folder is known.
    std::unique_ptr<updates::UpdateController> Updates;
    QString AppDir;
    Edition OemBrand = Edition::Own;
    ui::PngImage PngLoader;
    // The details of the last print; empty before the first.
    QString CustomerVin, CustomerBrand, CustomerModel, CustomerPlate, CustomerName, CustomerSurname,
        WorkshopName, WorkshopAddress1, WorkshopAddress2, WorkshopWebsite, WorkshopPhone, WorkshopEmail;

    // --- Components (objectName = member name) ------------------------------------------
    QAction* MenuPrincipal = nullptr;    // "Customer details", on the menu bar itself
    QAction* Workshopdetails2 = nullptr; // "Workshop details"
    QStatusBar* StatusBar = nullptr;
    QLabel* statusPanels_[2] = {nullptr, nullptr};
    QLabel* imgTester = nullptr;
    QLabel* imgUsb = nullptr;
    QLabel* lblFuncion = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* pnlUpdate = nullptr;
    std::vector<RowWidgets> rows_; // by row of the function table: the screens and their reports
    // The report engine (a child of the window), its PDF renderer; the data connections are
    // children of the window, found by name by the templates.
    report::ReportSystem* RvSystem1 = nullptr;
    std::shared_ptr<report::PdfRenderer> RvRenderPDF1;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;

    ActivationWatch* activation_ = nullptr;
    QSize outerSize_;
    bool placed_ = false;
};
