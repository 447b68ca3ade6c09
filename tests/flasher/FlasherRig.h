#pragma once

#include "SimBootloader.h"
#include "SimHidBus.h"
#include "TPrincipal.h"
#include "TesterIdentity.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class GradientProgress;
}

// The flasher's window over a simulated bus, with its folder in a temporary directory, the
// message boxes recorded instead of shown and the program's end counted.
class FlasherRig {
public:
    struct Box {
        QString text;
        QString caption;
        unsigned flags = 0;
    };

    // By default every reply wait has a bound of 10 s.
    explicit FlasherRig(const QStringList& arguments = {},
                        korlune::ReplyBounds replyBounds = {.command = std::chrono::seconds(10), .erasePage = {}});
    ~FlasherRig();

    // Writes `raw` as the folder's firmware image, under the given file name.
    void writeImage(const std::vector<quint8>& raw, const QString& fileName = QStringLiteral("Quorvex.hex"));
    std::shared_ptr<sim::SimBootloader> plugBootloader(const QString& product = device::BootloaderProduct);

    // Runs the event loop until `done` holds; false when `limit` passes first.
    static bool runUntil(const std::function<bool()>& done,
                         std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Runs the event loop until the bus has raised `count` more device-change events.
    bool deviceChanges(int count);
    // Plugs the bootloader and runs the whole update; true once the reset has been sent.
    bool update(const std::shared_ptr<sim::SimBootloader>& bootloader);
    // Plugs the bootloader and runs until a message box is shown; false when none comes.
    bool updateUntilBox(const std::shared_ptr<sim::SimBootloader>& bootloader);

    // The window's progress bar, and the lines of its log and of its status box.
    ui::GradientProgress* pb2() const;
    QStringList memo1() const;
    QStringList memo2() const;

    QTemporaryDir dir;
    sim::SimHidBus bus;
    std::unique_ptr<TPrincipal> window;
    QList<Box> boxes;
    int terminations = 0;
};
