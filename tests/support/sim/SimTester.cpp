/*
 * Answers tester commands from a table of reply texts keyed by the four-character code, recording
 * every command it receives.
 */
#include "SimTester.h"

namespace sim {

namespace {

constexpr int kReplyLength = 64;
constexpr int kCommandLength = 11;
const QLatin1String kPrefix("KRV52_");

} // namespace

SimTester::SimTester(QString product, QString vendor)
    : SimHidDevice(device::VendorId, device::ProductId, std::move(product), std::move(vendor))
{
}

void SimTester::setReply(const QString& code, const QString& text)
{
    replies_.insert(code, text);
}

void SimTester::clearReply(const QString& code)
{
    replies_.remove(code);
}

void SimTester::setFunction(const QString& function)
{
    setReply(QStringLiteral("FUNC"), QStringLiteral("KRV52_FUNC|") + function);
}

void SimTester::setVersion(int firmware, int logo)
{
    // For example, setVersion(120, 4) stores "KRV52_VERS|120|004".
    setReply(QStringLiteral("VERS"),
             QStringLiteral("KRV52_VERS|%1|%2").arg(firmware, 3, 10, QLatin1Char('0')).arg(logo, 3, 10, QLatin1Char('0')));
}

QByteArray SimTester::makeReply(const QString& text)
{
    // Longer texts are cut to 64 characters; shorter ones are padded with NULs to exactly 64
    // bytes.
    QByteArray reply = text.left(kReplyLength).toLatin1();
    reply.append(kReplyLength - reply.size(), '\0');
    return reply;
}

void SimTester::onOutputReport(const QByteArray& report)
{
    const QString command = QString::fromLatin1(report.mid(1, kCommandLength));
    // Recorded before validation, so malformed commands show up in commands() as well.
    commands_.append(command);
    // Index 10 is the '|' that follows "KRV52_" and the four-character code.
    if (command.size() != kCommandLength || !command.startsWith(kPrefix) || command.at(10) != QLatin1Char('|'))
        return;
    const auto reply = replies_.constFind(command.mid(kPrefix.size(), 4));
    if (reply != replies_.constEnd())
        sendInputReport(makeReply(*reply));
}

} // namespace sim
