#include "FlasherRig.h"

#include "GradientProgress.h"
#include "GuardedApplication.h"
#include "HexFixture.h"
#include "MessageBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

FlasherRig::FlasherRig(const QStringList& arguments, korlune::ReplyBounds replyBounds)
{
    ui::setApplicationTitle(TPrincipal::ApplicationTitle);
    ui::setMessageBoxHandler([this](QWidget*, const QString& text, const QString& caption, unsigned flags) {
        boxes.append({text, caption, flags});
        return ui::IdOk;
    });
    window = std::make_unique<TPrincipal>(bus, dir.path(), arguments, replyBounds);
    window->setTerminate([this] { ++terminations; });
}

FlasherRig::~FlasherRig()
{
    window.reset();
    ui::setMessageBoxHandler({});
}

void FlasherRig::writeImage(const std::vector<quint8>& raw, const QString& fileName)
{
    korlune::fixture::writeText(QDir(dir.path()).filePath(fileName), korlune::fixture::hexImage(raw));
}

std::shared_ptr<sim::SimBootloader> FlasherRig::plugBootloader(const QString& product)
{
    auto bootloader = std::make_shared<sim::SimBootloader>(product);
    bus.plug(bootloader);
    return bootloader;
}

bool FlasherRig::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    if (done())
        return true;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || elapsed.elapsed() > limit.count())
            loop.quit();
    });
    poll.start();
    loop.exec();
    return done();
}

bool FlasherRig::deviceChanges(int count)
{
    const int target = bus.deviceChangeCount() + count;
    return runUntil([&] { return bus.deviceChangeCount() >= target; }, std::chrono::seconds(5));
}

bool FlasherRig::update(const std::shared_ptr<sim::SimBootloader>& bootloader)
{
    bus.plug(bootloader);
    return runUntil([&] { return bootloader->resetCount() > 0; });
}

bool FlasherRig::updateUntilBox(const std::shared_ptr<sim::SimBootloader>& bootloader)
{
    bus.plug(bootloader);
    return runUntil([&] { return !boxes.isEmpty(); });
}

ui::GradientProgress* FlasherRig::pb2() const
{
    return window->findChild<ui::GradientProgress*>(QStringLiteral("pb2"));
}

QStringList FlasherRig::memo1() const
{
    return window->logLines();
}

QStringList FlasherRig::memo2() const
{
    return window->statusLines();
}
