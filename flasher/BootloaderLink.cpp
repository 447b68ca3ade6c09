#include "BootloaderLink.h"

#include "HidDevice.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace korlune {

namespace {

constexpr quint8 kCommandMarker = 0x0F;

QString hex2(quint8 code)
{
    return QStringLiteral("0x") + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString durationText(std::chrono::milliseconds duration)
{
    if (duration.count() % 1000 == 0)
        return QStringLiteral("%1 s").arg(duration.count() / 1000);
    return QStringLiteral("%1 ms").arg(duration.count());
}

} // namespace

BootloaderLink::BootloaderLink(std::chrono::milliseconds replyBound, Log log)
    : replyBound_(replyBound), log_(std::move(log))
{
}

void BootloaderLink::command(quint8 code)
{
    reportBuffer_[0] = 0x00;
    reportBuffer_[1] = kCommandMarker;
    reportBuffer_[2] = code;
    // A device announcing a longer report still gets no byte from beyond the buffer.
    writeLength_ = device_ ? std::min<quint32>(device_->Caps().OutputReportByteLength, ReportSize) : 0;
    write();
}

void BootloaderLink::command(quint8 code, quint32 address, quint16 count)
{
    for (int i = 0; i < 4; ++i)
        reportBuffer_[3 + i] = quint8(address >> (8 * i));
    reportBuffer_[7] = quint8(count);
    reportBuffer_[8] = quint8(count >> 8);
    command(code);
}

void BootloaderLink::data(const quint8* payload)
{
    std::copy_n(payload, PayloadSize, reportBuffer_.begin() + 1);
    write();
}

void BootloaderLink::write()
{
    // A failed write is not looked at: the reply wait that follows notices a silent device.
    quint32 written = 0;
    if (device_)
        device_->WriteFile(reportBuffer_.data(), writeLength_, written);
}

void BootloaderLink::replyReceived(const QByteArray& data)
{
    if (data.size() < 2) {
        if (log_)
            log_(QStringLiteral("Reply dropped: %1 data byte(s), no code").arg(data.size()));
        return;
    }
    ReplyCode = quint8(data[1]);
    ReplyArrived = true;
    if (wait_)
        wait_->quit();
}

void BootloaderLink::waitForReply(quint8 code)
{
    if (!ReplyArrived && ReplyCode != code) {
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        bound.start(replyBound_);
        wait_ = &loop;
        loop.exec();
        wait_ = nullptr;
    }
    const bool answered = ReplyArrived || ReplyCode == code;
    ReplyArrived = false;
    ReplyCode = 255;
    if (!answered)
        throw ReplyTimeoutError(
            QStringLiteral("The tester did not answer within %1 (waiting for the reply %2). The update has "
                           "stopped; the tester stays in bootloader mode. Start the updater again")
                .arg(durationText(replyBound_), hex2(code))
                .toStdString());
}

} // namespace korlune
