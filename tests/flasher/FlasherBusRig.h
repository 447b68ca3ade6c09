#pragma once

#include "device/TesterIdentity.h"
#include "SimBootloader.h"
#include "SimHidBus.h"

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// What the flasher's tests drive it with: its folder in a temporary directory, a simulated
// bus, and the waits on the event loop.
class FlasherBusRig {
public:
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

    QTemporaryDir dir;
    sim::SimHidBus bus;
};
