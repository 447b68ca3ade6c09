#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <chrono>
#include <functional>
#include <stdexcept>

class QEventLoop;

namespace hid {
class HidDevice;
}

namespace korlune {

// A reply wait that ended without a reply (its bound passed, or the tester left the bus): the
// update stops there and nothing more is sent.
class ReplyWaitError : public std::runtime_error {
public:
    explicit ReplyWaitError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// How long each reply wait waits: a bound fitted to the command it follows.
struct ReplyBounds {
    // Sync, handshake, each program block and the erase of the last page.
    static constexpr std::chrono::milliseconds CommandBound{30000};
    // An erase, per page erased: a full erase of the 168 pages waits 84 s, wide enough for a
    // bootloader that needs 0.2 s a page.
    static constexpr std::chrono::milliseconds ErasePageBound{500};

    std::chrono::milliseconds command = CommandBound;
    std::chrono::milliseconds erasePage = ErasePageBound;

    // The bound of the wait after command `code` with `count` (pages, for an erase).
    std::chrono::milliseconds forCommand(quint8 code, quint16 count) const;
};

// The output reports to the tester's bootloader and the wait for its replies.
//
// Every report is built in the one 65-byte ReportBuffer (report id 0, then 64 payload bytes)
// and written with WriteLength bytes; bytes a report does not set keep what the previous
// report left there. The reply code is the second data byte of an input report of the held
// device. Main thread only; the device belongs to the HID controller.
class BootloaderLink {
public:
    static constexpr int ReportSize = 65;
    static constexpr int PayloadSize = 64;

    static constexpr quint8 CmdHandshake = 0x01;
    static constexpr quint8 CmdSync = 0x03;
    static constexpr quint8 CmdReset = 0x04;
    static constexpr quint8 CmdProgram = 0x0B;
    static constexpr quint8 CmdErase = 0x15;

    using Log = std::function<void(const QString& line)>;

    // How often a reply wait looks whether the held device is still on the bus.
    static constexpr std::chrono::milliseconds DeparturePoll{50};

    // `bounds`: how long the reply waits wait. `log` gets the diagnostic lines.
    BootloaderLink(ReplyBounds bounds, Log log);
    BootloaderLink(const BootloaderLink&) = delete;
    BootloaderLink& operator=(const BootloaderLink&) = delete;

    // The held device the reports go to; nullptr sends nothing. Its writes begin with no run of
    // failures.
    void setDevice(hid::HidDevice* device)
    {
        device_ = device;
        writeFailing_ = false;
    }
    hid::HidDevice* device() const { return device_; }
    // The bound of the next reply wait: that of the last command sent.
    std::chrono::milliseconds replyBound() const { return bounds_.forCommand(lastCode_, lastCount_); }

    // Command report 00 0F <code>; WriteLength is read from the device's capabilities.
    void command(quint8 code);
    // Erase and program: also the address (bytes 3 to 6) and the count (7 to 8), LSB first.
    void command(quint8 code, quint32 address, quint16 count);
    // Data report: `payload` (64 bytes) into bytes 1 to 64, written with WriteLength.
    void data(const quint8* payload);
    // A write that fails is logged, the first of each run of failures only, and the update
    // goes on as after any write.

    // The data event of the held device. A report with fewer than two data bytes carries no
    // code: it is logged and dropped, and a running wait goes on.
    void replyReceived(const QByteArray& data);
    // Forgets an earlier reply and its code (at recognition of the bootloader), so the first
    // wait waits for a reply of its own.
    void clearReply()
    {
        replyArrived_ = false;
        replyCode_ = 255;
    }
    // Returns once a reply has arrived since the last wait (whatever its code), or at once
    // when ReplyCode already equals `code`; then clears the reply. Runs the event loop
    // meanwhile, so the window stays responsive. Throws ReplyWaitError when the bound of the
    // last command passes first, or as soon as the held device is seen to have left the bus;
    // its text says whether an erase had been sent.
    void waitForReply(quint8 code);

    const std::array<quint8, ReportSize>& ReportBuffer() const { return reportBuffer_; }
    quint32 WriteLength() const { return writeLength_; }
    // Whether a reply has arrived since the last wait, and the code of the last reply (255
    // after each wait).
    bool ReplyArrived() const { return replyArrived_; }
    quint8 ReplyCode() const { return replyCode_; }

private:
    // `report` names the report in the log line of a failed write.
    void write(const QString& report);
    bool departed() const;

    ReplyBounds bounds_;
    quint8 lastCode_ = 0;
    quint16 lastCount_ = 0;
    bool eraseSent_ = false; // from the first erase on, the tester's program may be gone
    bool writeFailing_ = false; // the last write failed; its run of failures has been logged
    Log log_;
    hid::HidDevice* device_ = nullptr;
    std::array<quint8, ReportSize> reportBuffer_{};
    quint32 writeLength_ = 0;
    bool replyArrived_ = false;
    quint8 replyCode_ = 0;
    QEventLoop* wait_ = nullptr; // the running reply wait, ended by the reply
};

} // namespace korlune
