/*
 * Program memory is kept as three bytes per two addresses. Command reports are answered with input
 * reports, and reports are taken as program data while a program command's byte count is
 * outstanding. replyCode_, unanswered_, replyLimit_ and the delays shape the replies; commands_,
 * resetCount_ and outOfRangeBytes_ record what happened.
 */
#include "SimBootloader.h"

#include <QTimer>

#include <memory>

namespace sim {

namespace {

constexpr quint8 kCommandMarker = 0x0F;
constexpr int kReplyDataLength = 64;

// A field of `bytes` bytes, least significant first; bytes beyond a short report read 0.
quint32 littleEndian(const QByteArray& report, int at, int bytes)
{
    // Built from the highest byte down, so bytes 80 01 at offset 7 give 0x0180, which is 384.
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | (at + i < report.size() ? quint8(report[at + i]) : 0u);
    return value;
}

} // namespace

// Each address pair owns one three-byte word, erased to 0xFF from the start.
SimBootloader::SimBootloader(QString product)
    : SimHidDevice(device::VendorId, device::ProductId, std::move(product), device::Manufacturer),
      memory_(MemoryEnd / 2 * 3, 0xFF)
{
}

QByteArray SimBootloader::read(quint32 address, int words) const
{
    QByteArray out;
    out.reserve(words * 3);
    for (int w = 0; w < words; ++w) {
        // Address 0x10 is word 8, so bytes 24 to 26; a word not wholly inside memory reads as
        // 0xFF.
        const quint32 at = (address / 2 + quint32(w)) * 3;
        for (int b = 0; b < 3; ++b)
            out.append(at + 2 < memory_.size() ? char(memory_[at + b]) : char(0xFF));
    }
    return out;
}

void SimBootloader::write(quint32 address, const QByteArray& packed)
{
    for (int j = 0; j < packed.size(); ++j)
        storeByte(address + quint32(j / 3) * 2, j % 3, quint8(packed[j]));
}

void SimBootloader::onOutputReport(const QByteArray& report)
{
    // While a count is outstanding, even a report that looks like a command is taken as data.
    if (programRemaining_ > 0)
        programData(report);
    else
        command(report);
}

void SimBootloader::command(const QByteArray& report)
{
    if (report.size() < 3 || quint8(report[1]) != kCommandMarker)
        return; // not a command: the real bootloader ignores it as well
    const quint8 code = quint8(report[2]);
    // Every marked command is recorded, unknown codes and reset included.
    commands_.append(code);
    switch (code) {
    case CmdSync:
    case CmdHandshake:
        reply(code);
        break;
    case CmdErase:
        erase(littleEndian(report, 3, 4), littleEndian(report, 7, 2));
        reply(code, erasePageTime_ * littleEndian(report, 7, 2));
        break;
    case CmdProgram:
        programAddress_ = littleEndian(report, 3, 4);
        programIndex_ = 0;
        programRemaining_ = littleEndian(report, 7, 2);
        if (programRemaining_ == 0)
            reply(code);
        break;
    case CmdReset:
        ++resetCount_;
        break;
    default:
        break;
    }
}

void SimBootloader::programData(const QByteArray& report)
{
    // Bytes 1 to 64 carry data; there is no marker, every report is data until the count is in.
    for (int i = 1; i < report.size() && i <= 64 && programRemaining_ > 0; ++i, --programRemaining_) {
        // With full reports, a count of 100 stores 64 bytes from the first report and 36 from the
        // second, then replies.
        storeByte(programAddress_ + programIndex_ / 3 * 2, int(programIndex_ % 3), quint8(report[i]));
        ++programIndex_;
    }
    if (programRemaining_ == 0)
        reply(CmdProgram);
}

void SimBootloader::storeByte(quint32 address, int byteOfWord, quint8 value)
{
    // Widened to 64 bits so a large address cannot wrap the offset.
    const quint64 at = quint64(address / 2) * 3 + quint64(byteOfWord);
    if (address >= MemoryEnd || at >= memory_.size()) {
        ++outOfRangeBytes_;
        return;
    }
    memory_[at] = value;
}

void SimBootloader::erase(quint32 address, quint32 pages)
{
    // The addressed page is the highest one erased, and pages go down from it, stopping at page 0:
    // page 5 with 3 pages erases 5, 4 and 3.
    const qint64 last = address / PageSize;
    for (qint64 page = last; page > last - qint64(pages) && page >= 0; --page) {
        const quint64 from = quint64(page) * PageSize / 2 * 3;
        const quint64 to = std::min<quint64>(from + PageSize / 2 * 3, memory_.size());
        if (from < to)
            std::fill(memory_.begin() + qsizetype(from), memory_.begin() + qsizetype(to), quint8(0xFF));
    }
}

void SimBootloader::reply(quint8 code, std::chrono::microseconds extraDelay)
{
    // unanswered_ silences a code, and replyLimit_ caps the replies sent overall.
    if (unanswered_.count(code) || (replyLimit_ && repliesSent_ >= *replyLimit_))
        return;
    ++repliesSent_;
    QByteArray data(kReplyDataLength, '\0');
    data[0] = char(kCommandMarker);
    data[1] = char(replyCode_.value_or(code));
    // Rounded up to whole milliseconds, so 1500 µs waits 2 ms.
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(replyDelay_ + extraDelay);
    if (delay.count() <= 0) {
        sendInputReport(data);
        return;
    }
    // The device may be gone by then; the timer holds only a weak reference.
    std::weak_ptr<SimHidDevice> self = weak_from_this();
    QTimer::singleShot(delay, Qt::PreciseTimer, [self, data] {
        if (auto device = self.lock())
            device->sendInputReport(data);
    });
}

} // namespace sim
