/*
 * Runs the flasher rig's helpers: writing a hex image into the rig's temporary folder, plugging a
 * simulated bootloader, and running the Qt event loop until a condition holds or a time limit
 * passes. deviceChanges and update are both waits built on runUntil, one counting device-change
 * events on the bus and the other waiting for the bootloader's reset.
 */
#include "FlasherBusRig.h"

#include "HexFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

void FlasherBusRig::writeImage(const std::vector<quint8>& raw, const QString& fileName)
{
    korlune::fixture::writeText(QDir(dir.path()).filePath(fileName), korlune::fixture::hexImage(raw));
}

std::shared_ptr<sim::SimBootloader> FlasherBusRig::plugBootloader(const QString& product)
{
    auto bootloader = std::make_shared<sim::SimBootloader>(product);
    bus.plug(bootloader);
    return bootloader;
}

bool FlasherBusRig::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    // When the condition already holds, no loop is run.
    if (done())
        return true;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The condition is polled every millisecond; the loop also quits once `limit` has passed.
        if (done() || elapsed.elapsed() > limit.count())
            loop.quit();
    });
    poll.start();
    loop.exec();
    // The result is done() itself, so a condition met on the last tick still counts.
    return done();
}

bool FlasherBusRig::deviceChanges(int count)
{
    // The target is counted from the events seen so far, not from zero.
    const int target = bus.deviceChangeCount() + count;
    return runUntil([&] { return bus.deviceChangeCount() >= target; }, std::chrono::seconds(5));
}

bool FlasherBusRig::update(const std::shared_ptr<sim::SimBootloader>& bootloader)
{
    bus.plug(bootloader);
    // Waits, up to the default 20 s, for the bootloader to receive a reset.
    return runUntil([&] { return bootloader->resetCount() > 0; });
}
