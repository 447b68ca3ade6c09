#pragma once

#include "BootloaderLink.h"
#include "FlasherTexts.h"
#include "HidDeviceController.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;

namespace ui {
class GradientProgress;
}

// The flasher's window. It waits for the tester's bootloader, and once the bootloader is on
// the bus it loads the firmware image from the flasher's folder and writes it into the tester,
// all inside the controller's device-change event. One per run; every member is touched on the
// main thread only. The controller belongs to the caller and outlives the window.
class TPrincipal : public QWidget {
    Q_OBJECT
public:
    // The application title: the caption of the default error box.
    static const QString ApplicationTitle;

    // `flasherFolder`: where the firmware image lies. `arguments`: the program's arguments
    // without the program name; the first chooses the language. `replyBounds`: how long each
    // reply wait of the update waits.
    TPrincipal(hid::HidDeviceController& hidCont, const QString& flasherFolder, const QStringList& arguments,
               korlune::ReplyBounds replyBounds = {}, QWidget* parent = nullptr);
    ~TPrincipal() override;

    // Shows the window and runs the application's message loop until the program ends;
    // returns the program's exit code.
    int run();
    // 0, unless an update was started in this run and stopped by an error before its end
    // (the tester is then in bootloader mode, perhaps erased): 1.
    int exitCode() const;

    // How the program is told to end after a finished update; by default the application's
    // event loop is asked to end.
    void setTerminate(std::function<void()> terminate) { terminate_ = std::move(terminate); }

    // --- Handlers ---------------------------------------------------------------------
    void ActualizarTextos();
    void DetectarUSB();
    void HidContDeviceData(hid::HidDevice* HidDev, quint8 ReportID, const QByteArray& Data);
    void Actualizar();

    // --- Components -------------------------------------------------------------------
    QPlainTextEdit* Memo2 = nullptr;
    ui::GradientProgress* pb2 = nullptr;
    QLabel* lblVersion = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    hid::HidDeviceController& HidCont;

    // --- State ------------------------------------------------------------------------
    int LanguageIndex = 0;
    const korlune::FlasherTexts FlasherTexts;
    hid::HidDevice* BootloaderDevice = nullptr;
    bool UpdateFinished = false;
    int LastPercent = 0;
    int ProgressLine = 0;
    std::vector<quint8> RawImage;
    std::vector<quint8> PackedImage;
    korlune::BootloaderLink Link;

    // The lines of a text box, as the handlers see them.
    static QStringList lines(const QPlainTextEdit* memo);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    const QString& text(korlune::FlasherMessage message) const;
    void log(const QString& line);
    static void addLine(QPlainTextEdit* memo, const QString& line);
    static void setLine(QPlainTextEdit* memo, int index, const QString& line);
    static int lineCount(const QPlainTextEdit* memo);

    // The controller's device-change event: DetectarUSB, the box of an error that escapes it,
    // then a close that was asked for during an update.
    void deviceChange();
    void recognised();
    void released();
    // The 24 data reports of one block; with `sent`, the progress follows them.
    void sendBlock(const quint8* block, qsizetype* sent);
    void showProgress(qsizetype sent);

    QString flasherFolder_;
    QStringList arguments_;
    std::function<void()> terminate_;
    bool updateStarted_ = false;  // at most one update per run
    bool updateRunning_ = false;  // until the update and the box of its error are over
    bool closeRequested_ = false; // a close during the update takes effect after it
    bool ignoredReportLogged_ = false; // a report of the held device that is not the bootloader
    bool centred_ = false;
};
