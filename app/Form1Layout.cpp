// The fixed layout of the main window: what the window holds before FormCreate runs.
#include "HidAccess.h"
#include "TForm1.h"

#include "GradientGroupBox.h"
#include "GuardedApplication.h"
#include "ReportProject.h"

#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace {

struct GroupSpec {
    ui::GradientGroupBox* TForm1::*member;
    const char* name;
};

// The screens in the window's component order.
constexpr GroupSpec kGroups[] = {
    {&TForm1::GroupOil, "GroupOil"},
    {&TForm1::GroupM003, "GroupM003"},
    {&TForm1::GroupLoss, "GroupLoss"},
    {&TForm1::GroupVacuum, "GroupVacuum"},
    {&TForm1::GroupFuel, "GroupFuel"},
    {&TForm1::GroupAdblue, "GroupAdblue"},
    {&TForm1::GroupParticle, "GroupParticle"},
    {&TForm1::GroupCooling, "GroupCooling"},
    {&TForm1::GroupM300, "GroupM300"},
    {&TForm1::GroupM2K_, "GroupM2K_"},
    {&TForm1::GroupCRHP, "GroupCRHP"},
    {&TForm1::GroupFSI, "GroupFSI"},
    {&TForm1::GroupCompression, "GroupCompression"},
    {&TForm1::GroupAdBlueSaved, "GroupAdBlueSaved"},
    {&TForm1::GroupFuelSaved, "GroupFuelSaved"},
    {&TForm1::GroupSavedCooling, "GroupSavedCooling"},
    {&TForm1::GroupSavedOil, "GroupSavedOil"},
    {&TForm1::GroupSavedHP, "GroupSavedHP"},
    {&TForm1::GroupSavedFsi, "GroupSavedFsi"},
};

struct SavedButtonSpec {
    QPushButton* TForm1::*member;
    const char* name;
    const char* caption;
    int left, top;
    void (TForm1::*handler)();
};

constexpr SavedButtonSpec kSavedButtons[] = {
    {&TForm1::btnSavedFSI, "btnSavedFSI", "High pressure petrol", 261, 196, &TForm1::btnSavedFSIClick},
    {&TForm1::btnSavedCompression, "btnSavedCompression", "Compression", 464, 196,
     &TForm1::btnSavedCompressionClick},
    {&TForm1::btnSavedHP, "btnSavedHP", "High pressure Diesel", 261, 230, &TForm1::btnSavedHPClick},
    {&TForm1::btnSavedFuel, "btnSavedFuel", "Fuel", 464, 230, &TForm1::btnSavedFuelClick},
    {&TForm1::btnSavedOil, "btnSavedOil", "Oil", 261, 264, &TForm1::btnSavedOilClick},
    {&TForm1::btnSavedCooling, "btnSavedCooling", "Cooling", 464, 264, &TForm1::btnSavedCoolingClick},
    {&TForm1::btnSavedAdblue, "btnSavedAdblue", "AdBlue", 261, 298, &TForm1::btnSavedAdblueClick},
};

} // namespace

void TForm1::createComponents()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Multifunction tester"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    auto* menu = menuBar();
    menu->setObjectName(QStringLiteral("Menu1"));
    // Menu-bar entries without submenus: each is an action that opens its dialog.
    MenuPrincipal = menu->addAction(QStringLiteral("Customer details"));
    MenuPrincipal->setObjectName(QStringLiteral("MenuPrincipal"));
    connect(MenuPrincipal, &QAction::triggered, this, [this] { ui::guarded([this] { MenuCustomerOnClick(); }); });
    Workshopdetails2 = menu->addAction(QStringLiteral("Workshop details"));
    Workshopdetails2->setObjectName(QStringLiteral("Workshopdetails2"));
    connect(Workshopdetails2, &QAction::triggered, this,
            [this] { ui::guarded([this] { MenuWorkshopOnClick(); }); });

    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    const int panelWidths[2] = {675, 150};
    for (int i = 0; i < 2; ++i) {
        statusPanels_[i] = new QLabel(StatusBar);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
        statusPanels_[i]->setFixedWidth(panelWidths[i]);
        StatusBar->addWidget(statusPanels_[i]);
    }

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    imgTester = new QLabel(client);
    imgTester->setObjectName(QStringLiteral("imgTester"));
    showPicture(imgTester, QStringLiteral("Orskad_OFF"));

    imgUsb = new QLabel(client);
    imgUsb->setObjectName(QStringLiteral("imgUsb"));
    showPicture(imgUsb, QStringLiteral("USB_Logo_BN"));
    imgUsb->move(581, 379);

    lblFuncion = new QLabel(QStringLiteral("OFF"), client);
    lblFuncion->setObjectName(QStringLiteral("lblFuncion"));
    lblFuncion->hide();

    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(842, 8, 346, 503);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Memo1"));
    // Older lines go first, so a tester that keeps replying cannot grow the program.
    Memo1->setMaximumBlockCount(LogLineLimit);
    Memo1->setVisible(options_.showLog);

    pnlUpdate = new QPushButton(QStringLiteral("UPDATE TESTER SOFTWARE"), client);
    pnlUpdate->setObjectName(QStringLiteral("pnlUpdate"));
    pnlUpdate->setGeometry(344, 8, 185, 32);
    pnlUpdate->setFlat(true);
    pnlUpdate->setCursor(Qt::PointingHandCursor);
    pnlUpdate->setStyleSheet(QStringLiteral(
        "QPushButton#pnlUpdate { background: rgb(0,128,0); color: white; font-weight: bold; font-family: Tahoma; font-size: 11px; border: 1px solid "
        "rgb(0,110,0); }"));
    pnlUpdate->hide();
    onClick(pnlUpdate, &TForm1::pnlUpdateClick);

    for (const GroupSpec& row : kGroups) {
        auto* group = new ui::GradientGroupBox(client);
        group->setObjectName(QString::fromLatin1(row.name));
        group->hide();
        this->*row.member = group;
    }

    for (const SavedButtonSpec& row : kSavedButtons) {
        auto* button = new QPushButton(QString::fromUtf8(row.caption), client);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setGeometry(row.left, row.top, 172, 25);
        button->hide();
        onClick(button, row.handler);
        this->*row.member = button;
    }

    Timer1 = new timer::PollTimer(1000, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setHandler([this] { ui::guarded([this] { Timer1Timer(); }); });
    Timer2 = new timer::PollTimer(200, this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setHandler([this] { ui::guarded([this] { Timer2Timer(); }); });
    Timer2->start(); // enabled in the layout: it ticks from the start, sending only when marked
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(3000);
    Timer3->setTimerType(Qt::PreciseTimer);
    connect(Timer3, &QTimer::timeout, this, [this] { ui::guarded([this] { Timer3Timer(); }); });
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(1000);
    Timer4->setTimerType(Qt::PreciseTimer);
    connect(Timer4, &QTimer::timeout, this, [this] { ui::guarded([this] { Timer4Timer(); }); });

    RvProject1 = std::make_unique<report::ReportProject>(QStringLiteral("RvProject1"));
    RvProject2 = std::make_unique<report::ReportProject>(QStringLiteral("RvProject2"));
    RvProject3 = std::make_unique<report::ReportProject>(QStringLiteral("RvProject3"));
    RvProject4 = std::make_unique<report::ReportProject>(QStringLiteral("RvProject4"));
    RvProject5 = std::make_unique<report::ReportProject>(QStringLiteral("RvProject5"));
    RvProject7 = std::make_unique<report::ReportProject>(QStringLiteral("RvProject7"));
    RvProject8 = std::make_unique<report::ReportProject>(QStringLiteral("RvProject8"));

    createLiveScreens();
    createSavedScreens();
    createReportComponents();
    createUpdateComponents();
    // The connection symbol stays readable where it overlaps the lower edge of the screens.
    imgUsb->raise();

    connect(&HidCont, &hid::HidDeviceController::OnDeviceChange, this,
            [this] { ui::guarded([this] { DetectarUsb(); }); });
    connect(&HidCont, &hid::HidDeviceController::OnDeviceData, this,
            [this](hid::HidDevice* device, quint8 reportId, const QByteArray& report) {
                ui::guarded([&] {
                    HidContDeviceData(device, reportId, reinterpret_cast<const quint8*>(report.constData()),
                                      quint16(qMin(report.size(), qsizetype(0xFFFF))));
                });
            });
    // A tester that the system does not let the user open: said on standard error and logged.
    connect(&HidCont, &hid::HidDeviceController::OnAccessDenied, this,
            [this](const QString& path) { LogLine(hid::reportAccessDenied(path, AppDir)); });
}
