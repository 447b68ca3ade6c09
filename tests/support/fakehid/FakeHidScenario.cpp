// The fake hidapi library inside a real program: a shared library with the system library's
// name, found first on LD_LIBRARY_PATH. When the program loads it, it reads the scenario
// named by FAKEHID_SCENARIO and plugs the devices listed for that program:
//
//     <program file name or *> tester <path> [<code>=<reply> ...]  the running firmware; it answers
//                                                                 each command with that code
//     <program file name or *> bootloader <path>                  the bootloader; it answers every
//                                                                 command, and leaves the bus at reset
//     <program file name or *> denied <path>                      a node the user has no rights to
//
// Beside the scenario it keeps a record of the run, <program>-<pid>.record: a line
// "args<TAB><arg>..." with the program's command line, then "write<TAB><path><TAB><hex>" for
// every report written.
#include "device/TesterIdentity.h"
#include "FakeHidApi.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

constexpr int kReportLength = 64; // data bytes after the report id

class Record {
public:
    void open(const QString& path, const QList<QByteArray>& arguments)
    {
        file_ = std::fopen(QFile::encodeName(path).constData(), "w");
        line("args\t" + arguments.join('\t'));
    }
    void line(const QByteArray& text)
    {
        std::lock_guard lock(mutex_);
        if (!file_)
            return;
        std::fputs((text + '\n').constData(), file_);
        std::fflush(file_);
    }

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

Record& record()
{
    static Record r;
    return r;
}

// Every report written to `path` goes to the record, then to the device model.
void respond(const std::string& path, std::function<void(const QByteArray&)> model)
{
    fakehid::setResponder(path, [path, model = std::move(model)](const QByteArray& written) {
        record().line("write\t" + QByteArray::fromStdString(path) + '\t' + written.toHex());
        model(written);
    });
}

QByteArray padded(QByteArray report)
{
    report.resize(kReportLength, '\0');
    return report;
}

// The tester's firmware: a command is 00 "KRV52_" code "|"; the reply names the code.
void plugTester(const std::string& path, const QList<QByteArray>& replies)
{
    std::map<QByteArray, QByteArray> table;
    for (const QByteArray& entry : replies) {
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0)
            table[entry.left(equals)] = entry.mid(equals + 1);
    }
    fakehid::plug(path, device::VendorId, device::ProductId, device::TesterProduct, device::Manufacturer);
    respond(path, [path, table](const QByteArray& written) {
        const auto reply = table.find(written.mid(7, 4));
        if (reply != table.end())
            fakehid::sendReport(path, padded(reply->second));
    });
}

// The bootloader, its reports recorded.
void plugBootloader(const std::string& path)
{
    fakehid::plugBootloader(path, [path](const QByteArray& written) {
        record().line("write\t" + QByteArray::fromStdString(path) + '\t' + written.toHex());
    });
}

QList<QByteArray> commandLine()
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = file.readAll();
    if (all.endsWith('\0'))
        all.chop(1);
    return all.split('\0');
}

// Runs when the program loads the library, before its main().
__attribute__((constructor)) void loadScenario()
{
    const QString scenario = qEnvironmentVariable("FAKEHID_SCENARIO");
    QFile file(scenario);
    if (scenario.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    char exe[4096];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    const QByteArray program = QFileInfo(QString::fromLocal8Bit(exe, length > 0 ? length : 0)).fileName().toLocal8Bit();
    record().open(QFileInfo(scenario).dir().filePath(QStringLiteral("%1-%2.record")
                                                         .arg(QString::fromLocal8Bit(program))
                                                         .arg(::getpid())),
                  commandLine());
    while (!file.atEnd()) {
        const QList<QByteArray> words = file.readLine().simplified().split(' ');
        if (words.size() < 3 || (words[0] != program && words[0] != "*"))
            continue;
        const std::string path = words[2].toStdString();
        if (words[1] == "tester")
            plugTester(path, words.mid(3));
        else if (words[1] == "bootloader")
            plugBootloader(path);
        else if (words[1] == "denied") {
            fakehid::plug(path, device::VendorId, device::ProductId, device::TesterProduct, device::Manufacturer);
            fakehid::denyAccess(path);
        }
    }
}

} // namespace
