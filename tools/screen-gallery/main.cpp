// Renders the main window with each screen up, driven by a simulated tester, into PNG files:
//   screen-gallery OUTPUT_FOLDER
// A developer's look at what a user sees; not part of the program.
#include "file/ProgramFiles.h"
#include "SimHidBus.h"
#include "SimTester.h"
#include "TForm1.h"
#include "ui/GuardedApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// Processes events for ms milliseconds in slices of at most 10 ms, so replies and repaints are
// done before a shot.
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
    // Renders without a display unless a platform is already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::GuardedApplication app(argc, argv);
    // With no argument, the shots go to a folder named gallery in the current directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(out);
    // The form is given an executable path inside this temporary folder, which is removed at exit.
    QTemporaryDir folder;

    sim::SimHidBus bus;
    auto tester = std::make_shared<sim::SimTester>();
    bus.plug(tester);
    Form1Options options;
    options.executablePath = folder.filePath(files::MainProgramName);
    options.showLog = false;
    TForm1 form(bus, options);
    form.show();
    pump(300);

    // Wraps the text as a tester reply and gives the form 60 ms to act on it.
    const auto send = [&](const QString& text) {
        tester->sendInputReport(sim::SimTester::makeReply(text));
        pump(60);
    };
    // Each shot grabs the whole window and saves it as OUT/name.png.
    const auto shoot = [&](const QString& name) { form.grab().save(out + QLatin1Char('/') + name + ".png"); };

    shoot(QStringLiteral("00-connected"));
    send(QStringLiteral("KRV52_FUNC|MENU"));
    shoot(QStringLiteral("01-menu"));

    // Each gauge also at the two ends of its scale, where its hands rest over the dial's ends.
    const struct {
        const char* code;
        const char* value;
        const char* rest;   // none on the bars
        const char* end;
    } live[] = {{"OIL_", "0025", "0000", "0100"}, {"M003", "2500", "0000", "4000"}, {"LOSS", "0100", nullptr, nullptr},
                {"VACU", "0850", "0000", "1000"}, {"FUEL", "0043", "0000", "0100"}, {"ADBL", "0085", "0000", "0300"},
                {"M300", "1234", "0000", "3000"}, {"M2K_", "1800", "0000", "2000"}, {"CRHP", "1350", "0000", "2000"},
                {"HPPE", "0950", "0000", "3000"}, {"COOL", "0012", "0000", "0300"}, {"PART", "0032", nullptr, nullptr}};
    // Numbering starts at 02, after the two shots already taken.
    int n = 2;
    // Each call takes the next number, padded to two digits: the first gauge gives 02-OIL_, then
    // 03-OIL_-rest and 04-OIL_-end.
    const auto name = [&n](const QString& what) { return QStringLiteral("%1-%2").arg(n++, 2, 10, QLatin1Char('0')).arg(what); };
    // The screen of `code` with the hands at rest and at the end of the scale.
    const auto shootEnds = [&](const QString& code, const QString& rest, const QString& end) {
        send(rest);
        shoot(name(code + QStringLiteral("-rest")));
        send(end);
        shoot(name(code + QStringLiteral("-end")));
    };
    for (const auto& screen : live) {
        const QString code = QString::fromLatin1(screen.code);
        const QString command = QStringLiteral("KRV52_") + code + QLatin1Char('|');
        // Opens the gauge's screen before sending its reading.
        send(QStringLiteral("KRV52_FUNC|") + code);
        send(command + QString::fromLatin1(screen.value));
        shoot(name(code));
        if (screen.rest)
            shootEnds(code, command + QString::fromLatin1(screen.rest), command + QString::fromLatin1(screen.end));
    }
    // Saved-result replies carry two readings, except COM1, which carries six and gets no rest or
    // end shots.
    const struct {
        const char* reply;
        const char* rest;   // none on the compression chart
        const char* end;
    } saved[] = {{"SADB|0123|0187", "SADB|0000|0000", "SADB|0300|0300"},
                 {"SFUE|0123|0187", "SFUE|0000|0000", "SFUE|0300|0300"},
                 {"SCOO|0011|0014", "SCOO|0000|0000", "SCOO|0300|0300"},
                 {"SOIL|0035|0042", "SOIL|0000|0000", "SOIL|0300|0300"},
                 {"SHPD|0050|1350", "SHPD|0000|0000", "SHPD|2000|2000"},
                 {"SFSI|0950|1200", "SFSI|0000|0000", "SFSI|3000|3000"},
                 {"COM1|0123|0118|0125|0120|0000|0000", nullptr, nullptr}};
    for (const auto& screen : saved) {
        const QString reply = QString::fromLatin1(screen.reply);
        send(QStringLiteral("KRV52_") + reply);
        // Named by the reply's first four characters, such as SADB.
        shoot(name(reply.left(4)));
        if (screen.rest)
            shootEnds(reply.left(4), QStringLiteral("KRV52_") + QString::fromLatin1(screen.rest),
                      QStringLiteral("KRV52_") + QString::fromLatin1(screen.end));
    }
    return 0;
}
