/*
 * Builds the output reports for the tester's bootloader in one shared buffer, writes them to the
 * held HID device, and blocks in a nested event loop until a reply arrives, the wait's bound
 * passes or the device leaves the bus. Each command sets the write length and the bound of the
 * next wait, so each data report and each wait depends on the command sent before it.
 * replyReceived feeds a running wait through wait_ and the reply flags, and waitForReply clears
 * those flags afterwards, so each wait needs a reply of its own.
 */
#include "BootloaderLink.h"

#include "hid/HidDevice.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace korlune {

namespace {

constexpr quint8 kCommandMarker = 0x0F;

// Two upper-case hex digits: 0x0B gives "0x0B" and 4 gives "0x04".
QString hex2(quint8 code)
{
    return QStringLiteral("0x") + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Whole seconds print as seconds and anything else as milliseconds: 30000 gives "30 s", and 30500
// gives "30500 ms".
QString durationText(std::chrono::milliseconds duration)
{
    if (duration.count() % 1000 == 0)
        return QStringLiteral("%1 s").arg(duration.count() / 1000);
    return QStringLiteral("%1 ms").arg(duration.count());
}

} // namespace

// An erase of 168 pages waits max(30 s, 168 × 0.5 s) = 84 s, while an erase of 10 pages still gets
// the 30 s floor.
std::chrono::milliseconds ReplyBounds::forCommand(quint8 code, quint16 count) const
{
    if (code == BootloaderLink::CmdErase)
        return std::max(command, erasePage * count);
    return command;
}

BootloaderLink::BootloaderLink(ReplyBounds bounds, Log log)
    : bounds_(bounds), log_(std::move(log))
{
}

void BootloaderLink::command(quint8 code)
{
    lastCode_ = code;
    lastCount_ = 0;
    reportBuffer_[0] = 0x00;
    reportBuffer_[1] = kCommandMarker;
    reportBuffer_[2] = code;
    // eraseSent_ only ever turns on; waitForReply uses it to choose which disconnection message to
    // give.
    eraseSent_ = eraseSent_ || code == CmdErase;
    // A device announcing a longer report still gets no byte from beyond the buffer.
    writeLength_ = device_ ? std::min<quint32>(device_->Caps().OutputReportByteLength, ReportSize) : 0;
    write(QStringLiteral("command ") + hex2(code));
}

void BootloaderLink::command(quint8 code, quint32 address, quint16 count)
{
    // The address and count go into the buffer before command(code) writes it.
    for (int i = 0; i < 4; ++i)
        reportBuffer_[3 + i] = quint8(address >> (8 * i));
    reportBuffer_[7] = quint8(count);
    reportBuffer_[8] = quint8(count >> 8);
    // command(code) zeroes lastCount_, so the count must be stored after it for replyBound to see
    // it.
    command(code);
    lastCount_ = count;
}

void BootloaderLink::data(const quint8* payload)
{
    // Byte 0 keeps the report id 0 that a command wrote there; the write length is that of the
    // last command, and stays 0 until a command has run.
    std::copy_n(payload, PayloadSize, reportBuffer_.begin() + 1);
    write(QStringLiteral("data report"));
}

void BootloaderLink::write(const QString& report)
{
    if (!device_)
        return;
    quint32 written = 0;
    if (device_->WriteFile(reportBuffer_.data(), writeLength_, written)) {
        writeFailing_ = false;
        return;
    }
    // The update goes on all the same: the reply wait that follows notices a silent device.
    // The first failure of a run is logged; a write that succeeds ends the run.
    if (writeFailing_)
        return;
    writeFailing_ = true;
    if (log_)
        log_(QStringLiteral("Write to the bootloader failed (%1)").arg(report));
}

void BootloaderLink::replyReceived(const QByteArray& data)
{
    if (data.size() < 2) {
        if (log_)
            log_(QStringLiteral("Reply dropped: %1 data byte(s), no code").arg(data.size()));
        return;
    }
    // The code is the second byte of data; any reply counts as arrived, whatever its code.
    replyCode_ = quint8(data[1]);
    replyArrived_ = true;
    if (wait_)
        wait_->quit();
}

bool BootloaderLink::departed() const
{
    return device_ && !device_->IsPluggedIn();
}

void BootloaderLink::waitForReply(quint8 code)
{
    const std::chrono::milliseconds bound = replyBound();
    // A reply that came between the write and this call ends the wait before it starts.
    if (!replyArrived_ && replyCode_ != code && !departed()) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        timeout.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        // The controller marks a departed device while the wait runs, but raises no device
        // change inside the update: the wait looks for itself.
        QTimer departure;
        QObject::connect(&departure, &QTimer::timeout, &loop, [this, &loop] {
            if (departed())
                loop.quit();
        });
        timeout.start(bound);
        departure.start(DeparturePoll);
        // replyReceived quits this loop through wait_, which is cleared afterwards so a later
        // reply touches no ended loop.
        wait_ = &loop;
        loop.exec();
        wait_ = nullptr;
    }
    const bool answered = replyArrived_ || replyCode_ == code;
    // These are cleared whether or not the wait was answered, so the next wait needs a new reply.
    replyArrived_ = false;
    replyCode_ = 255;
    if (answered)
        return;
    // Before any erase the tester's program is untouched, so this case gets its own message.
    if (departed() && !eraseSent_)
        throw ReplyWaitError(QStringLiteral("The tester was disconnected during the update (waiting for the reply "
                                            "%1). The update has stopped before anything was erased; the tester's "
                                            "program is unchanged. Start the updater again")
                                 .arg(hex2(code)));
    if (departed())
        throw ReplyWaitError(QStringLiteral("The tester was disconnected during the update (waiting for the reply "
                                            "%1). The update has stopped and the tester's program may be "
                                            "incomplete. Start the updater again")
                                 .arg(hex2(code)));
    throw ReplyWaitError(QStringLiteral("The tester did not answer within %1 (waiting for the reply %2). The update "
                                        "has stopped; the tester stays in bootloader mode. Start the updater again")
                             .arg(durationText(bound), hex2(code)));
}

} // namespace korlune
