// Any input report as a tester reply: it reads as a reply of its kind, or as malformed, and
// every number read is formatted as its screen and report format it (a format that refused a
// reading would stop the window's handler) and reads back as the same number, within the
// rounding of its decimals.
// An input that starts with "%" is a format text instead, given numbers and a text.
#include "FuzzSupport.h"
#include "tester/FunctionTable.h"
#include "tester/Protocol.h"
#include "text/FieldConversion.h"
#include "text/TextFormat.h"

#include <cmath>
#include <cstdint>

namespace {

// The program's settings after start-up: a decimal comma, thousands grouped with a point.
const text::FormatSettings kProgram{QLatin1Char(','), QLatin1Char('.')};

// `value` with `decimals` decimals reads back within half its last decimal, plus the rounding
// of the 18 significant digits it is expanded to.
void checkRoundTrip(long double value, int decimals)
{
    const QString format = QStringLiteral("%4.%1f").arg(decimals);
    const QString shown = text::Format(format, {value}, kProgram);
    const auto back = text::ToFloat(shown, kProgram);
    fuzz::check(back.has_value(), "a formatted number reads as a number");
    const long double allowed = 0.5L * std::pow(10.0L, -decimals) * (1 + 1e-9L) + std::fabs(value) * 1e-17L;
    fuzz::check(std::fabs(*back - value) <= allowed, "a formatted number reads back as itself");
}

void formatAsShown(const char* format, long double value)
{
    if (format)
        text::Format(QString::fromLatin1(format), {value}, kProgram);
}

void checkWhole(qint32 n)
{
    fuzz::check(text::ToDecimalInt(text::Format(QStringLiteral("%d"), {qint64(n)}, kProgram)) == n,
                "a whole number reads back as itself");
}

struct Check {
    void operator()(const tester::OtherReply&) const {}
    void operator()(const tester::FunctionReply&) const {}
    void operator()(const tester::VersionReply& r) const
    {
        checkWhole(r.firmware);
        checkWhole(r.logo);
    }
    void operator()(const tester::LogoReply& r) const { checkWhole(r.logo); }
    void operator()(const tester::LiveValueReply& r) const
    {
        const long double reading = tester::scaled(r.row->live.scaling, r.number);
        for (const char* format : {r.row->live.valueFormat, r.row->live.maximumFormat, r.row->live.minimumFormat})
            formatAsShown(format, reading);
        checkRoundTrip(reading, 1);
        checkRoundTrip(reading, 3);
    }
    void operator()(const tester::SavedTestReply& r) const
    {
        for (const double value : r.values) {
            formatAsShown(r.row->saved.valueFormat, value);
            formatAsShown(r.row->saved.maximumFormat, value);
            formatAsShown(r.row->saved.reportFormat, value);
            checkRoundTrip(value, 1);
        }
    }
    void operator()(const tester::CompressionReply& r) const
    {
        for (const double value : r.cylinders) {
            text::Format(QString::fromLatin1(r.row->saved.reportFormat), {qint64(1), (long double)value}, kProgram);
            checkRoundTrip(value, 1);
        }
    }
};

void readReply(const QByteArray& report)
{
    const tester::Reply reply = tester::readReply(report);
    std::visit(Check{}, reply.content);
    fuzz::check(!tester::untilNul(reply.text).contains(QChar(0)), "what is shown of a reply ends at its first NUL");
}

void formatText(const QString& format)
{
    try {
        text::Format(format, {-1234.5678L, qint64(-42), quint64(4096), QStringLiteral("Bar"), 1e300L}, kProgram);
    } catch (const text::FormatError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    if (size > 0 && data[0] == '%')
        formatText(QString::fromLatin1(bytes, qsizetype(size)));
    else
        readReply(QByteArray(bytes, qsizetype(size)));
    return 0;
}
