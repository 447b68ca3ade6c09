// Renders the main window with each screen up, driven by a simulated tester, into PNG files:
//   screen-gallery OUTPUT_FOLDER
// A developer's look at what a user sees; not part of the program.
#include "GuardedApplication.h"
#include "SimHidBus.h"
#include "SimTester.h"
#include "TForm1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

void pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::GuardedApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(out);
    QTemporaryDir folder;

    hid::sim::SimHidBus bus;
    auto tester = std::make_shared<hid::sim::SimTester>();
    bus.plug(tester);
    Form1Options options;
    options.executablePath = folder.filePath(QStringLiteral("Tarnvale.exe"));
    options.showLog = false;
    TForm1 form(bus, options);
    form.show();
    pump(300);

    const auto send = [&](const QString& text) {
        tester->sendInputReport(hid::sim::SimTester::makeReply(text));
        pump(60);
    };
    const auto shoot = [&](const QString& name) { form.grab().save(out + QLatin1Char('/') + name + ".png"); };

    shoot(QStringLiteral("00-connected"));
    send(QStringLiteral("KRV52_FUNC|MENU"));
    shoot(QStringLiteral("01-menu"));

    const struct {
        const char* code;
        const char* value;
    } live[] = {{"OIL_", "0025"}, {"M003", "2500"}, {"LOSS", "0100"}, {"VACU", "0850"},
                {"FUEL", "0043"}, {"ADBL", "0085"}, {"M300", "1234"}, {"M2K_", "1800"},
                {"CRHP", "1350"}, {"HPPE", "0950"}, {"COOL", "0012"}, {"PART", "0032"}};
    int n = 2;
    for (const auto& screen : live) {
        const QString code = QString::fromLatin1(screen.code);
        send(QStringLiteral("KRV52_FUNC|") + code);
        send(QStringLiteral("KRV52_") + code + QLatin1Char('|') + QString::fromLatin1(screen.value));
        shoot(QStringLiteral("%1-%2").arg(n++, 2, 10, QLatin1Char('0')).arg(code));
    }
    for (const char* saved : {"SADB|0123|0187", "SFUE|0123|0187", "SCOO|0011|0014", "SOIL|0035|0042",
                              "SHPD|0050|1350", "SFSI|0950|1200", "COM1|0123|0118|0125|0120|0000|0000"}) {
        send(QStringLiteral("KRV52_") + QString::fromLatin1(saved));
        shoot(QStringLiteral("%1-%2").arg(n++, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(saved).left(4)));
    }
    return 0;
}
