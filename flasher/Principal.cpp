// TPrincipal: construction, layout, texts and the window's own events.
#include "TPrincipal.h"

#include "FlasherIcon.h"
#include "hid/HidAccess.h"
#include "ui/GradientProgress.h"
#include "ui/GuardedApplication.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>

namespace {

// Tahoma where it is installed, else a face of similar width, so the layout's texts fit.
QFont tahoma(int pixelSize)
{
    QFont font;
    // Qt takes the first installed family in this list, so Liberation Sans is used only where
    // Tahoma is missing.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

// The caption of the error boxes, such as main's refusal box. The window's own title is set
// separately in buildLayout.
const QString TPrincipal::ApplicationTitle = QStringLiteral("Quorvex tester updater");

// Flasher is declared last, so it is built after HidCont, flasherFolder_, arguments_ and
// terminate_. It gets *this as its view before buildLayout has made any widget.
TPrincipal::TPrincipal(hid::HidDeviceController& hidCont, const QString& flasherFolder,
                       const QStringList& arguments, korlune::ReplyBounds replyBounds, QWidget* parent)
    : QWidget(parent),
      HidCont(hidCont),
      flasherFolder_(flasherFolder),
      arguments_(arguments),
      terminate_([] { QCoreApplication::quit(); }),
      Flasher(hidCont, *this, flasherFolder, replyBounds,
              [](const std::function<void()>& handler) { ui::guarded(handler); })
{
    // The layout must exist first: the access-denied handler writes to Memo1, and ActualizarTextos
    // writes to Memo2 and pb2.
    buildLayout();
    connect(&HidCont, &hid::HidDeviceController::OnAccessDenied, this,
            [this](const QString& path) { log(hid::reportAccessDenied(path, flasherFolder_)); });
    ActualizarTextos();
}

TPrincipal::~TPrincipal() = default;

void TPrincipal::buildLayout()
{
    setObjectName(QStringLiteral("Principal"));
    setWindowTitle(QStringLiteral("Multifunction tester updater"));
    setWindowIcon(korlune::FlasherIcon::icon());
    // Close box and system menu only: no minimise or maximise box, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The fixed 496 by 264 size is what leaves Memo1, at x 512, outside the visible area.
    setFixedSize(496, 264);
    setFont(tahoma(11));
    QPalette face = palette();
    // The window background takes the palette's button colour.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(8, 8, 481, 185);
    Memo2->setFont(tahoma(15));
    // The user reads it; a typed line would shift the line that the progress rewrites.
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    pb2 = new ui::GradientProgress(this);
    pb2->setObjectName(QStringLiteral("pb2"));
    pb2->setGeometry(8, 199, 481, 42);
    pb2->setCaption(QStringLiteral("Progress...[%d%%]"));

    lblVersion = new QLabel(QStringLiteral("Version 2.0"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(10, 245, 62, 14);
    lblVersion->setFont(tahoma(12));

    // The diagnostic log lies beyond the right edge of the client area: never seen.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(512, 8, 293, 231);
}

void TPrincipal::ActualizarTextos()
{
    // The language is set before any text is fetched, so the two start lines and the caption below
    // are already in the chosen language.
    Flasher.setLanguageIndex(korlune::FlasherTexts::LanguageIndexFor(arguments_));
    addLine(Memo2, Flasher.text(korlune::FlasherMessage::MsgPowerCycle));
    addLine(Memo2, Flasher.text(korlune::FlasherMessage::MsgWaiting));
    pb2->setCaption(Flasher.text(korlune::FlasherMessage::MsgProgress) + QStringLiteral("...[%d%%]"));
}

void TPrincipal::addLine(QPlainTextEdit* memo, const QString& line)
{
    memo->appendPlainText(line);
}

int TPrincipal::lineCount(const QPlainTextEdit* memo)
{
    // An empty document still has one block. Without this test, a cleared memo would count 1 line.
    // After a single appendPlainText it holds 1 block and counts 1 line.
    return memo->document()->isEmpty() ? 0 : memo->document()->blockCount();
}

QStringList TPrincipal::lines(const QPlainTextEdit* memo)
{
    QStringList result;
    for (int i = 0; i < lineCount(memo); ++i)
        result.append(memo->document()->findBlockByNumber(i).text());
    return result;
}

QStringList TPrincipal::logLines() const
{
    return lines(Memo1);
}

QStringList TPrincipal::statusLines() const
{
    return lines(Memo2);
}

int TPrincipal::run()
{
    show();
    // This returns once the event loop is asked to quit, which terminate_ does by default. The
    // exit code then comes from the controller.
    QApplication::exec();
    return exitCode();
}

int TPrincipal::exitCode() const
{
    return Flasher.exitCode();
}

void TPrincipal::closeEvent(QCloseEvent* event)
{
    // The controller decides whether a close is allowed. A refused close is ignored and the window
    // stays open.
    if (!Flasher.mayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TPrincipal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centring happens once, on the first show, when the frame geometry is known. screen() may be
    // null, and then the window stays where it is.
    if (centred_)
        return;
    centred_ = true;
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - QPoint(frameGeometry().width() / 2,
                                                              frameGeometry().height() / 2));
}
