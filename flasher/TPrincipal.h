#pragma once

#include "FlasherView.h"
#include "FlashingController.h"
#include "hid/HidDeviceController.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace ui {
class GradientProgress;
}

// The flasher's window. It draws what the flashing controller tells it: the start lines, the
// status lines, the progress and the final box. One per run, main thread only. The HID bus
// belongs to the caller and outlives the window.
class TPrincipal : public QWidget, private korlune::FlasherView {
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
    // The controller's exit code of the run.
    int exitCode() const;

    // How the program is told to end after a finished update; by default the application's
    // event loop is asked to end.
    void setTerminate(std::function<void()> terminate) { terminate_ = std::move(terminate); }

    // The flashing controller, which holds the state of the link and the update.
    const korlune::FlashingController& flasher() const { return Flasher; }

    // The lines of the diagnostic log (Memo1) and of the status box (Memo2).
    QStringList logLines() const;
    QStringList statusLines() const;

    // --- Handlers: the controller runs these on the bus's events; here they hand on to it ----
    void ActualizarTextos();
    void DetectarUSB();
    void HidContDeviceData(hid::HidDevice* HidDev, quint8 ReportID, const QByteArray& Data);
    void Actualizar();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    static void addLine(QPlainTextEdit* memo, const QString& line);
    static int lineCount(const QPlainTextEdit* memo);
    static QStringList lines(const QPlainTextEdit* memo);

    // --- What the controller has the window show ---------------------------------------------
    void log(const QString& line) override;
    void clearStatus() override;
    void addStatusLine(const QString& line) override;
    void setStatusLine(int index, const QString& line) override;
    int statusLineCount() const override;
    void showProgress(int percent) override;
    void showUpdateFinished(const QString& text) override;
    void terminate() override;
    void closeAfterUpdate() override;

    // --- Components ---------------------------------------------------------------------------
    QPlainTextEdit* Memo2 = nullptr;
    ui::GradientProgress* pb2 = nullptr;
    QLabel* lblVersion = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    hid::HidDeviceController& HidCont;

    QString flasherFolder_;
    QStringList arguments_;
    std::function<void()> terminate_;
    bool centred_ = false;
    korlune::FlashingController Flasher; // gives a held device back when the window goes
};
