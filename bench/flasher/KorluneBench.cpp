// How much the flasher itself adds to an update: a full 336-block update against a simulated
// bootloader that answers at once (so only the flasher and the simulated bus take time), and
// the loading of a full-size firmware image.
#include "FirmwareImage.h"
#include "HexFixture.h"
#include "SimBootloader.h"
#include "SimHidBus.h"
#include "TPrincipal.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr size_t kFullImageBytes = 0xA8000; // the whole application region: 336 blocks

QString fullImageFolder(QTemporaryDir& dir)
{
    korlune::fixture::writeText(QDir(dir.path()).filePath("quorvex.hex"),
                                korlune::fixture::hexImage(korlune::fixture::firmwareBytes(kFullImageBytes)));
    return dir.path();
}

void runUntilReset(const sim::SimBootloader& bootloader)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (bootloader.resetCount() > 0)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
}

// From the bootloader's arrival to the reset command: image loading, 8064 data reports, 337
// reply waits and the progress display.
void FullUpdate(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = fullImageFolder(dir);
    for (auto _ : state) {
        state.PauseTiming();
        sim::SimHidBus bus;
        TPrincipal window(bus, folder, {});
        window.show();
        auto bootloader = std::make_shared<sim::SimBootloader>();
        state.ResumeTiming();
        bus.plug(bootloader);
        runUntilReset(*bootloader);
        state.PauseTiming();
        if (bootloader->writtenReports().size() != 4 + 25 * 336 + 27)
            state.SkipWithError("the update did not run to its end");
        state.ResumeTiming();
    }
}
BENCHMARK(FullUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);

void LoadFullImage(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = korlune::FirmwareImage::imagePath(fullImageFolder(dir));
    for (auto _ : state) {
        const korlune::FirmwareImage image = korlune::FirmwareImage::load(path);
        benchmark::DoNotOptimize(image.packedImage().data());
    }
}
BENCHMARK(LoadFullImage)->Unit(benchmark::kMillisecond);

} // namespace
