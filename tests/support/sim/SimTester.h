#pragma once

#include "device/TesterIdentity.h"
#include "SimHidBus.h"

#include <QHash>
#include <QStringList>

namespace sim {

// The tester running its firmware, on the simulated bus. Each output report carries a command
// in bytes 1 to 11 ("KRV52_" + four-character code + "|"); the tester records every command
// and answers one only when it has been told what to answer for that code. Replies are input
// reports of 64 data bytes. Main thread only.
class SimTester : public SimHidDevice {
public:
    // The strings of the running firmware by default; others make a device with the tester's
    // ids that a program must not recognise.
    explicit SimTester(QString product = device::TesterProduct, QString vendor = device::Manufacturer);

    // The commands received, in order, as the 11 characters of bytes 1 to 11.
    const QStringList& commands() const { return commands_; }
    void clearCommands() { commands_.clear(); }

    // Answers each command with this four-character code by `text`, padded to 64 bytes.
    void setReply(const QString& code, const QString& text);
    void clearReply(const QString& code);
    // FUNC answers "KRV52_FUNC|" + `function`.
    void setFunction(const QString& function);
    // VERS answers "KRV52_VERS|" + firmware + "|" + logo, each as three digits.
    void setVersion(int firmware, int logo);

    // `text` as the tester sends it: one byte per character, NUL bytes up to 64 (a longer text
    // is cut at 64).
    static QByteArray makeReply(const QString& text);

protected:
    void onOutputReport(const QByteArray& report) override;

private:
    QStringList commands_;
    QHash<QString, QString> replies_;
};

} // namespace sim
