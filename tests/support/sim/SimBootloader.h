#pragma once

#include "device/TesterIdentity.h"
#include "SimHidBus.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <optional>
#include <set>
#include <vector>

namespace sim {

// The tester's USB HID bootloader on the simulated bus, with a model of its program memory:
// program addresses count 2 units per 24-bit instruction word, and memory is read and written
// as 3 bytes per word, least significant first, as the packed image carries them.
//
// Commands arrive as output reports 00 0F <code> [address LE32] [count LE16]; the bootloader
// answers each one with an input report whose second data byte is the command code:
// sync 0x03, handshake 0x01, erase 0x15 (pages of 0x800 address units, erased to 0xFF, the
// page holding the address and the count-1 pages below it), program 0x0B (after the last of
// the data reports that carry its count of bytes). Reset 0x04 gets no reply; the device counts
// it, and the test unplugs it as the tester's restart. Main thread only.
class SimBootloader : public SimHidDevice {
public:
    static constexpr quint32 PageSize = 0x800;       // address units per erase page
    static constexpr quint32 MemoryEnd = 0x58000;    // modelled addresses: bootloader region included
    static constexpr quint8 CmdHandshake = 0x01;
    static constexpr quint8 CmdSync = 0x03;
    static constexpr quint8 CmdReset = 0x04;
    static constexpr quint8 CmdProgram = 0x0B;
    static constexpr quint8 CmdErase = 0x15;

    explicit SimBootloader(QString product = device::BootloaderProduct);

    // --- Program memory ---------------------------------------------------------------
    // `words` words from `address` (even), 3 bytes each; words outside the model read 0xFF.
    QByteArray read(quint32 address, int words) const;
    // Stores packed bytes from `address` on, as a programming would (the old firmware).
    void write(quint32 address, const QByteArray& packed);

    // --- Behaviour for tests ------------------------------------------------------------
    // Replies are sent after `delay` (0: from the next turn of the event loop).
    void setReplyDelay(std::chrono::milliseconds delay) { replyDelay_ = delay; }
    // An erase answers after this much time per page erased, on top of the reply delay (a
    // slow flash); 0 by default.
    void setErasePageTime(std::chrono::microseconds perPage) { erasePageTime_ = perPage; }
    // Commands with this code are carried out but never answered.
    void setUnanswered(quint8 code) { unanswered_.insert(code); }
    // After this many replies the bootloader answers no more (it has gone silent).
    void setReplyLimit(int replies) { replyLimit_ = replies; }
    // Every reply carries this code instead of the command's own.
    void setReplyCode(std::optional<quint8> code) { replyCode_ = code; }

    // --- What happened ------------------------------------------------------------------
    // The command codes received, in order (data reports are not commands).
    const QList<quint8>& commands() const { return commands_; }
    int resetCount() const { return resetCount_; }
    int repliesSent() const { return repliesSent_; }
    // Program data bytes that fell outside the modelled memory.
    int outOfRangeBytes() const { return outOfRangeBytes_; }

protected:
    void onOutputReport(const QByteArray& report) override;

private:
    void command(const QByteArray& report);
    void programData(const QByteArray& report);
    void storeByte(quint32 address, int byteOfWord, quint8 value);
    void erase(quint32 address, quint32 pages);
    void reply(quint8 code, std::chrono::microseconds extraDelay = {});

    std::vector<quint8> memory_; // 3 bytes per word
    std::chrono::milliseconds replyDelay_{0};
    std::chrono::microseconds erasePageTime_{0};
    std::set<quint8> unanswered_;
    std::optional<int> replyLimit_;
    std::optional<quint8> replyCode_;
    QList<quint8> commands_;
    int resetCount_ = 0;
    int repliesSent_ = 0;
    int outOfRangeBytes_ = 0;
    // An open program command: where the next data byte goes and how many are still due.
    quint32 programAddress_ = 0;
    quint32 programIndex_ = 0;
    quint32 programRemaining_ = 0;
};

} // namespace sim
