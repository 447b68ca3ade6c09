// The fixed layout of the main window: what the window holds before FormCreate runs.
#include "TForm1.h"

#include "hid/HidAccess.h"

#include "look/ScreenTable.h"
#include "report/ReportProject.h"
#include "ui/GradientGroupBox.h"
#include "ui/GuardedApplication.h"

#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

using tester::FunctionRow;

// Builds every widget in a fixed order and creates the controller after them, so every widget the
// view reaches through the controller already exists; the controller gets a wrapper that runs each
// of its handlers through ui::guarded.
void TForm1::createComponents()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Multifunction tester"));
    // CustomizeWindowHint without a maximize hint leaves the title bar with no maximize button;
    // with the fixed size set in placeScreens, the window cannot be resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    createMenu();
    createStatusBar();
    createClientArea();
    // Report components come after the client area: createReport stores each project in the row's
    // widgets, and createScreens must already have sized rows_ for that.
    createReportComponents();
    createUpdateComponents();
    // The connection symbol stays readable where it overlaps the lower edge of the screens.
    imgUsb->raise();

    // The window itself is the view the controller writes to.
    tester::TesterView& view = *this;
    Tester = std::make_unique<tester::TesterController>(
        HidCont, view, [](const std::function<void()>& handler) { ui::guarded(handler); }, this);
    // A tester that the system does not let the user open: said on standard error and logged,
    // with the commands that give access.
    connect(&HidCont, &hid::HidDeviceController::OnAccessDenied, this,
            [this](const QString& path) { LogLine(hid::reportAccessDenied(path, AppDir)); });
}

void TForm1::createMenu()
{
    auto* menu = menuBar();
    menu->setObjectName(QStringLiteral("Menu1"));
    // Menu-bar entries without submenus: each is an action that opens its dialog.
    MenuPrincipal = menu->addAction(QStringLiteral("Customer details"));
    MenuPrincipal->setObjectName(QStringLiteral("MenuPrincipal"));
    // Menu handlers run through ui::guarded, as do the buttons wired by onClick.
    connect(MenuPrincipal, &QAction::triggered, this, [this] { ui::guarded([this] { MenuCustomerOnClick(); }); });
    Workshopdetails2 = menu->addAction(QStringLiteral("Workshop details"));
    Workshopdetails2->setObjectName(QStringLiteral("Workshopdetails2"));
    connect(Workshopdetails2, &QAction::triggered, this,
            [this] { ui::guarded([this] { MenuWorkshopOnClick(); }); });
}

void TForm1::createStatusBar()
{
    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // Panel 0 carries the status texts and panel 1 the version; with fixed widths, a longer text
    // does not widen its panel.
    const int panelWidths[2] = {675, 150};
    for (int i = 0; i < 2; ++i) {
        statusPanels_[i] = new QLabel(StatusBar);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
        statusPanels_[i]->setFixedWidth(panelWidths[i]);
        StatusBar->addWidget(statusPanels_[i]);
    }
}

void TForm1::createClientArea()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    // In this order, which the focus follows and which lays later widgets over earlier ones.
    createPictures(client);
    createLog(client);
    createUpdateButton(client);
    createScreens(client);
    createSavedTestButtons(client);
    createScreenContents();
}

void TForm1::createPictures(QWidget* client)
{
    imgTester = new QLabel(client);
    imgTester->setObjectName(QStringLiteral("imgTester"));
    showPicture(imgTester, QStringLiteral("Orskad_OFF"));

    imgUsb = new QLabel(client);
    imgUsb->setObjectName(QStringLiteral("imgUsb"));
    showPicture(imgUsb, QStringLiteral("USB_Logo_BN"));
    // Placed so it overlaps the lower edge of the screens: placeScreens puts them at y 140 with
    // height 265, ending at 405, and this label starts at 379.
    imgUsb->move(581, 379);

    lblFuncion = new QLabel(QStringLiteral("OFF"), client);
    lblFuncion->setObjectName(QStringLiteral("lblFuncion"));
    // Created hidden; showFunction only changes its text.
    lblFuncion->hide();
}

void TForm1::createLog(QWidget* client)
{
    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(842, 8, 346, 503);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Memo1"));
    // Older lines go first, so a tester that keeps replying cannot grow the program.
    Memo1->setMaximumBlockCount(logLineLimit());
    // The log's visibility decides the window width in placeScreens: 900 without it, 1200 with it.
    Memo1->setVisible(options_.showLog);
}

void TForm1::createUpdateButton(QWidget* client)
{
    pnlUpdate = new QPushButton(QStringLiteral("UPDATE TESTER SOFTWARE"), client);
    pnlUpdate->setObjectName(QStringLiteral("pnlUpdate"));
    pnlUpdate->setGeometry(344, 8, 185, 32);
    pnlUpdate->setFlat(true);
    pnlUpdate->setCursor(Qt::PointingHandCursor);
    pnlUpdate->setStyleSheet(QStringLiteral(
        "QPushButton#pnlUpdate { background: rgb(0,128,0); color: white; font-weight: bold; font-family: Tahoma; "
        "font-size: 11px; border: 1px solid rgb(0,110,0); }"));
    // Stays hidden until the controller calls showUpdateButton.
    pnlUpdate->hide();
    onClick(pnlUpdate, [this] { pnlUpdateClick(); });
}

void TForm1::createScreens(QWidget* client)
{
    // rows_ gets one slot per table row, indexed by indexOf, including rows without a screen,
    // whose slots are left untouched here.
    const auto table = tester::functionTable();
    rows_.resize(table.size());
    for (const FunctionRow& row : table) {
        if (!row.hasScreen())
            continue;
        // Each screen starts hidden until showScreen; placeScreens later gives all of them the
        // same rectangle.
        auto* group = new ui::GradientGroupBox(client);
        group->setObjectName(QString::fromLatin1(look::screenRow(row).screen));
        group->hide();
        widgets(row).screen = group;
    }
}

void TForm1::createSavedTestButtons(QWidget* client)
{
    // In reading order of their places, which the focus follows.
    std::vector<const FunctionRow*> saved;
    for (const FunctionRow& row : tester::functionTable()) {
        if (row.hasSavedScreen())
            saved.push_back(&row);
    }
    // Sorted by top, then left, so buttons on one line go left to right; for example, places (top
    // 50, left 300), (50, 20) and (10, 500) end up in the order (10, 500), (50, 20), (50, 300).
    std::ranges::sort(saved, {}, [](const FunctionRow* row) {
        const look::SavedWidgets& look = look::screenRow(*row).saved;
        return std::pair(look.requestTop, look.requestLeft);
    });
    for (const FunctionRow* row : saved) {
        const look::SavedWidgets& look = look::screenRow(*row).saved;
        // Every request button is 172 by 25 at its place from the look table; a click asks the
        // controller for that row's saved test.
        QPushButton* button = addButton(client, look.request, QRect(look.requestLeft, look.requestTop, 172, 25),
                                        [this, row] { Tester->requestSavedTest(*row); });
        // Hidden until showSavedTestButtons makes it visible.
        button->hide();
        widgets(*row).request = button;
    }
}

// Runs after createScreens and createSavedTestButtons, because each content builder takes its
// parent from the row's screen; rows of any other kind get no content.
void TForm1::createScreenContents()
{
    for (const FunctionRow& row : tester::functionTable()) {
        if (row.kind == tester::ScreenKind::Live)
            createLiveScreen(row);
        else if (row.kind == tester::ScreenKind::Saved)
            createSavedScreen(row);
        else if (row.kind == tester::ScreenKind::Compression)
            createCompressionScreen(row);
    }
}

void TForm1::onClick(QAbstractButton* button, std::function<void()> handler)
{
    // Every click goes through ui::guarded; the handler is moved into the lambda and kept for as
    // long as the connection lasts.
    connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { ui::guarded(handler); });
}

QPushButton* TForm1::addButton(QWidget* parent, const look::Button& button, const QRect& geometry,
                               std::function<void()> handler)
{
    // The caption is read as UTF-8 and the object name as Latin-1.
    auto* widget = new QPushButton(QString::fromUtf8(button.caption), parent);
    widget->setObjectName(QString::fromLatin1(button.name));
    widget->setGeometry(geometry);
    onClick(widget, std::move(handler));
    return widget;
}

// Indexes rows_ by the row's table position, so it is valid only after createScreens has sized
// rows_.
TForm1::RowWidgets& TForm1::widgets(const FunctionRow& row)
{
    return rows_[size_t(tester::indexOf(row))];
}
