// Any input report as a tester reply: every numeric field at its fixed position reads as a
// number or throws MalformedReply, and what reads as a number is formatted as the screens and
// reports format it and reads back as the same number (within the rounding of its decimals).
// An input that starts with "%" is a format text instead, given numbers and a text.
#include "FieldConversion.h"
#include "FuzzSupport.h"
#include "Reply.h"
#include "TextFormat.h"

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

void readReply(const QString& reply)
{
    // The integer fields of the version, logo, saved-test and compression replies.
    const int fields[][2] = {{12, 14}, {16, 18}, {12, 16}, {12, 15}, {17, 20}, {12, 15}, {17, 20}, {22, 25},
                             {27, 30}, {32, 35}, {37, 40}};
    for (const auto& f : fields) {
        try {
            const qint32 n = reply::decimalField(reply, f[0], f[1]);
            fuzz::check(text::ToDecimalInt(text::Format(QStringLiteral("%d"), {qint64(n)})) == n,
                        "a whole number reads back as itself");
            checkRoundTrip(n, 0);
            checkRoundTrip(n / 10.0L, 1);
        } catch (const reply::MalformedReply&) {
        }
    }
    // The live reading: a whole number (also in hex) or a decimal number under the comma.
    const QString live = reply::field(reply, 12, 15);
    if (const auto n = text::ToInt(live)) {
        checkRoundTrip(*n / 10.0L, 1);
        checkRoundTrip(*n / 1000.0L, 3);
    }
    if (const auto x = text::ToFloat(live, kProgram)) {
        checkRoundTrip(*x, 0);
        checkRoundTrip(*x / 1000, 3);
    }
    fuzz::check(!reply::untilNul(reply).contains(QChar(0)), "what is shown of a reply ends at its first NUL");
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
        readReply(reply::fromReport(bytes, qsizetype(size)));
    return 0;
}
