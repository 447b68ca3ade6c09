// How the flasher holds the bootloader through the real HID controller, over a fake hidapi
// library whose bootloader answers each command at once: the handles it opens on the
// bootloader, the input reports those handles leave unread by a full 336-block update, and
// the time from the first report written to the reset.
#include "FakeHidApi.h"
#include "FlasherView.h"
#include "FlashingController.h"
#include "HexFixture.h"
#include "hid/HidApiController.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace {

constexpr size_t kFullImageBytes = 0xA8000; // the whole application region: 336 blocks
const std::string kPath = "bootloader";

// Keeps the status lines, so that the progress line has its place; shows nothing.
class QuietView : public korlune::FlasherView {
public:
    void log(const QString&) override {}
    void clearStatus() override { lines_ = 0; }
    void addStatusLine(const QString&) override { ++lines_; }
    void setStatusLine(int, const QString&) override {}
    int statusLineCount() const override { return lines_; }
    void showProgress(int) override {}
    void showUpdateFinished(const QString&) override {}
    void terminate() override {}
    void closeAfterUpdate() override {}

private:
    int lines_ = 0;
};

void HoldAndUpdate(benchmark::State& state)
{
    QTemporaryDir dir;
    korlune::fixture::writeText(QDir(dir.path()).filePath("quorvex.hex"),
                                korlune::fixture::hexImage(korlune::fixture::firmwareBytes(kFullImageBytes)));
    int opens = 0;
    int unread = 0;
    for (auto _ : state) {
        fakehid::reset();
        hid::HidApiController controller;
        QuietView view;
        korlune::FlashingController flasher(controller, view, dir.path());
        using Clock = std::chrono::steady_clock;
        Clock::time_point first;
        Clock::time_point reset;
        std::atomic<bool> done = false;
        fakehid::plugBootloader(kPath, [&](const QByteArray& written) {
            if (first == Clock::time_point())
                first = Clock::now();
            if (written.size() > 2 && written.at(1) == 0x0F && written.at(2) == 0x04) {
                reset = Clock::now();
                opens = fakehid::openHandles(kPath);
                unread = fakehid::unreadReports(kPath);
                done = true;
            }
        });
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done)
                loop.quit();
        });
        poll.start(1);
        loop.exec();
        state.SetIterationTime(std::chrono::duration<double>(reset - first).count());
    }
    state.counters["handles"] = opens;
    state.counters["unread"] = unread;
}
BENCHMARK(HoldAndUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
