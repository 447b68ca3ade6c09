// Start-up and shutdown of the main window, its log, pictures and status bar.
#include "TForm1.h"

#include "report/ReportProject.h"
#include "setup/TForm2.h"
#include "setup/TForm3.h"
#include "text/TextFormat.h"
#include "ui/GradientGroupBox.h"
#include "ui/GuardedApplication.h"

#include "ActivationWatch.h"
#include "file/ProgramFiles.h"
#include "file/RegularFile.h"
#include "ProgramVersion.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QWindow>
#include <QtDebug>

#include <optional>

TForm1::TForm1(hid::HidDeviceController& hidCont, const Form1Options& options, QWidget* parent)
    : QMainWindow(parent), HidCont(hidCont), options_(options)
{
    // createComponents must run before FormCreate, which sets text on and places the widgets it
    // built; the activation watch is created last, so FormActivate cannot run before setup is
    // done.
    createComponents();
    FormCreate();
    activation_ = new ActivationWatch(this, [this] { ui::guarded([this] { FormActivate(); }); });
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Runs once: the first show sizes and centres the window, and later shows leave it where it
    // is.
    if (placed_)
        return;
    placed_ = true;
    // The layout's size is the outer size, frame included; the window opens centred.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Example: an outer size of 1200 by 600 with frame margins of 8 at the left and right, 31 at
    // the top and 8 at the bottom gives a fixed client size of 1184 by 561.
    setFixedSize(outerSize_.shrunkBy(frame));
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(outerSize_.width() / 2, outerSize_.height() / 2));
}

TForm1::~TForm1() = default;

void TForm1::setDetailsDialogs(TForm3* workshop, TForm2* customer)
{
    // Either pointer may be null; the menu handlers then do nothing.
    Form3 = workshop;
    Form2 = customer;
}

void TForm1::FormCreate()
{
    // The PNG loader exists from construction on (PngLoader member).
    setProgramVersion();
    lblFuncion->setText(QStringLiteral("OFF"));

    // AppDir always ends in a slash, so file names are appended to it directly, as in FormClose.
    AppDir = QFileInfo(options_.executablePath).absolutePath();
    if (!AppDir.endsWith(QLatin1Char('/')))
        AppDir += QLatin1Char('/');

    // placeScreens reads the log's visibility, and readEdition needs AppDir and the controller.
    placeScreens();
    readEdition();
    startUpdates();
}

void TForm1::setProgramVersion()
{
    // The version with a point; from here on the program's numbers take a comma.
    text::FormatSettings& format = text::programFormat();
    // Example: a ProgramVersion of 123 would show as Version 1.23 with a point, formatted before
    // the program-wide separator becomes a comma.
    setStatusPanelText(1, text::Format(QStringLiteral("Version %1.2f"), {tarnvale::ProgramVersion / 100.0L},
                                       text::FormatSettings{QLatin1Char('.'), format.thousandSeparator}));
    format.decimalSeparator = QLatin1Char(',');
}

void TForm1::placeScreens()
{
    for (ui::GradientGroupBox* group : findChildren<ui::GradientGroupBox*>())
        group->setGeometry(192, 140, 489, 265);

    imgTester->move(96, 39);

    // The outer size; showEvent takes the frame off once the system has given the window one.
    outerSize_ = QSize(Memo1->isHidden() ? 900 : 1200, 600);
    setFixedSize(outerSize_);
}

void TForm1::readEdition()
{
    const TesterSettings settings = settingsFile();
    // Settings that could not be read do not stop start-up; the reason goes to standard error and
    // to the log.
    if (const std::optional<QString> refusal = settings.refusal()) {
        const QString line = QStringLiteral("Settings not read, defaults used: ") + *refusal;
        qWarning().noquote() << line;
        LogLine(line);
    }
    OemBrand = settings.edition();
    // The controller learns the edition before startUpdates runs.
    Tester->setEdition(OemBrand);
    if (OemBrand == Edition::Velko)
        showPicture(imgTester, QStringLiteral("Velko_OFF"));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Stopped first, so windows closing during shutdown no longer trigger FormActivate.
    activation_->stop();
    // Shutdown runs guarded before the close event is passed on.
    ui::guarded([this] { FormClose(); });
    QMainWindow::closeEvent(event);
}

void TForm1::FormClose()
{
    // The tester is released and the update connection closed before the downloaded executable is
    // installed.
    Tester->releaseTester();
    Updates->closeConnection();
    Updates->installDownloadedExecutable();

    for (const QLatin1StringView name :
         {files::VersionFileName, files::LeftoverImageNames[0], files::LeftoverImageNames[1]}) {
        // A link there goes as well, dangling or not; its target stays.
        const QString path = AppDir + name;
        // Only entries that exist are removed, so a missing file is passed over.
        if (files::entryExists(path))
            QFile::remove(path);
    }
}

void TForm1::MenuCustomerOnClick()
{
    if (Form2)
        Form2->exec();
}

void TForm1::MenuWorkshopOnClick()
{
    if (Form3)
        Form3->exec();
}

void TForm1::WriteMemo1(const QString& Texto)
{
    // Trace lines are dropped while the log is hidden; LogLine writes them regardless.
    if (!Memo1->isHidden())
        LogLine(Texto);
}

void TForm1::LogLine(const QString& line)
{
    // Lines that copy reply characters end at a NUL, as they would in a text box.
    Memo1->appendPlainText(tester::untilNul(line));
}

void TForm1::ClearLog()
{
    Memo1->clear();
}

QStringList TForm1::logLines() const
{
    QStringList lines;
    for (QTextBlock block = Memo1->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    // An empty document still has one empty block, and that case yields no lines.
    if (lines.size() == 1 && lines.front().isEmpty())
        lines.clear();
    return lines;
}

void TForm1::log(const QString& line)
{
    LogLine(line);
}

void TForm1::trace(const QString& line)
{
    WriteMemo1(line);
}

void TForm1::clearLog()
{
    ClearLog();
}

TesterSettings TForm1::settingsFile() const
{
    // Builds the settings from AppDir on each call; nothing is cached.
    return TesterSettings(AppDir);
}

void TForm1::showPicture(QLabel* image, const QString& resourceName)
{
    // When the resource fails to load, the label keeps its previous picture.
    if (!PngLoader.LoadFromResourceName(resourceName))
        return;
    const QPixmap picture = PngLoader.takePixmap();
    image->setPixmap(picture);
    image->resize(picture.size());
    // The pictureName property records which resource the label shows.
    image->setProperty("pictureName", resourceName);
}

void TForm1::setStatusPanelText(int panel, const QString& text)
{
    // panel must be 0 or 1, one of the two panels createStatusBar builds; there is no bounds
    // check.
    statusPanels_[panel]->setText(text);
}

QString TForm1::statusPanelText(int panel) const
{
    return statusPanels_[panel]->text();
}
