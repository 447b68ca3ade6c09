// The start of the main program against a bare QMainWindow of the same size, each in a process
// of its own on the offscreen platform: the time from starting the process to the end of the
// window's first paint, the processor time the process had used by then (which a busy machine
// stretches less than the wall clock), and the memory resident at that moment. The rounds alternate the two
// programs; each figure is the median of its rounds, and the ratios (main / bare) are taken
// round by round within the one run, so a machine that drifts in speed drifts for both.
//
//   startup_bench [ROUNDS]        (20 rounds by default)
//
// The main program starts as main() starts it: the hidapi controller, the main window, both
// details dialogs; once in the maker's own edition and once in the Velko edition, which shows
// another tester picture than the layout's. Its folder is a temporary one whose settings file
// points the update server at a closed port of this machine, so the version check at the first
// activation stays local.
#include "hid/HidApiController.h"
#include "setup/TForm2.h"
#include "setup/TForm3.h"
#include "TForm1.h"
#include "ui/GuardedApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// User and system time of every thread of the process so far.
std::int64_t processorNs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval& t) {
        return std::int64_t(t.tv_sec) * 1000000000 + std::int64_t(t.tv_usec) * 1000;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').front().toLong();
    }
    return -1;
}

// Once the first paint of any widget has run, the next turn of the event loop (after the whole
// repaint and its flush) prints the clock and the resident memory and ends the process.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                std::printf("%lld %lld %ld %ld\n", static_cast<long long>(monotonicNs()),
                            static_cast<long long>(processorNs()), statusKb("VmRSS"), statusKb("VmHWM"));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaint firstPaint;
    app.installEventFilter(&firstPaint);
    QMainWindow window;
    window.setFixedSize(900, 600);
    window.show();
    return app.exec();
}

int mainProgram(int argc, char** argv, bool velko)
{
    ui::GuardedApplication app(argc, argv);
    ui::setApplicationTitle(QStringLiteral("Tarnvale"));
    FirstPaint firstPaint;
    app.installEventFilter(&firstPaint);

    QTemporaryDir folder;
    QFile settings(QDir(folder.path()).filePath(QStringLiteral("Tester.ini")));
    if (!settings.open(QIODevice::WriteOnly)
        || settings.write("[Update_Server]\r\nHost=127.0.0.1\r\nPort=9\r\n") < 0
        || (velko && settings.write("[OEM]\r\nOEM=Velko\r\n") < 0))
        return 2;
    settings.close();

    hid::HidApiController hidCont;
    Form1Options options;
    options.executablePath = QDir(folder.path()).filePath(QStringLiteral("Tarnvale.exe"));
    TForm1 form1(hidCont, options);
    TForm3 form3(form1.appDir(), &form1);
    TForm2 form2(form1.appDir(), &form1);
    form1.setDetailsDialogs(&form3, &form2);
    form1.show();
    return app.exec();
}

struct Sample {
    double paintMs = 0;
    double processorMs = 0;
    double rssMb = 0;
    double peakMb = 0;
};

bool runChild(const QString& program, const char* which, Sample& sample)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const std::int64_t started = monotonicNs();
    child.start(program, {QStringLiteral("--child"), QString::fromLatin1(which)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 4)
        return false;
    sample.paintMs = double(fields[0].toLongLong() - started) / 1e6;
    sample.processorMs = double(fields[1].toLongLong()) / 1e6;
    sample.rssMb = fields[2].toDouble() / 1024;
    sample.peakMb = fields[3].toDouble() / 1024;
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The figures of one program over the rounds, and their ratios to the bare window's.
struct Figures {
    std::vector<double> paintMs, processorMs, rssMb, peakMb, paintRatio, processorRatio, rssRatio, peakRatio;

    void add(const Sample& sample, const Sample& bare)
    {
        paintMs.push_back(sample.paintMs);
        processorMs.push_back(sample.processorMs);
        rssMb.push_back(sample.rssMb);
        peakMb.push_back(sample.peakMb);
        paintRatio.push_back(sample.paintMs / bare.paintMs);
        processorRatio.push_back(sample.processorMs / bare.processorMs);
        rssRatio.push_back(sample.rssMb / bare.rssMb);
        peakRatio.push_back(sample.peakMb / bare.peakMb);
    }
};

int compare(int rounds)
{
    const QString program = QCoreApplication::applicationFilePath();
    const char* const programs[] = {"bare", "main", "velko"};
    Figures figures[3];
    // One round of each first, not counted: the files come into the page cache.
    for (int round = -1; round < rounds; ++round) {
        Sample samples[3];
        for (int i = 0; i < 3; ++i) {
            if (!runChild(program, programs[i], samples[i])) {
                std::fprintf(stderr, "the %s window did not report its first paint\n", programs[i]);
                return 1;
            }
        }
        for (int i = 0; round >= 0 && i < 3; ++i)
            figures[i].add(samples[i], samples[0]);
    }
    const auto row = [&](const char* what, std::vector<double> Figures::*value, std::vector<double> Figures::*ratio) {
        std::printf("%-30s %8.1f %8.1f %7.2fx %8.1f %7.2fx\n", what, median(figures[0].*value),
                    median(figures[1].*value), median(figures[1].*ratio), median(figures[2].*value),
                    median(figures[2].*ratio));
    };
    std::printf("%-30s %8s %8s %8s %8s %8s\n", (std::to_string(rounds) + " rounds, medians").c_str(), "bare", "main",
                "/ bare", "Velko", "/ bare");
    row("start to first paint (ms)", &Figures::paintMs, &Figures::paintRatio);
    row("processor time by then (ms)", &Figures::processorMs, &Figures::processorRatio);
    row("resident at first paint (MB)", &Figures::rssMb, &Figures::rssRatio);
    row("peak resident by then (MB)", &Figures::peakMb, &Figures::peakRatio);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--child") {
        if (std::string(argv[2]) == "bare")
            return bareWindow(argc, argv);
        if (std::string(argv[2]) == "main" || std::string(argv[2]) == "velko")
            return mainProgram(argc, argv, std::string(argv[2]) == "velko");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    return compare(rounds);
}
