/*
 * Formats text with printf-like directives. Format copies plain characters, parses each directive
 * into a Directive, and hands it with the next argument to formatOne. It then pads the result to
 * the directive's width. formatOne renders integers, floats and texts, and passes f and n to
 * FormatFixed. Each fault of the format or its arguments goes through fail as a FormatError
 * quoting the format text. programFormat holds the default settings, built once from the system
 * locale's group separator.
 */
#include "text/TextFormat.h"

#include "text/FixedNotation.h"

#include <QLocale>

#include <array>
#include <charconv>
#include <optional>

namespace text {

namespace {

// Widths and precisions above this are a fault of the format text, not a layout.
constexpr int kMaxField = 1024;

struct Directive {
    bool leftAlign = false;
    int width = 0;
    int precision = -1; // none given
    QChar type;
};

[[noreturn]] void fail(const QString& format, const QString& what)
{
    throw FormatError(QStringLiteral("Format \"%1\": %2").arg(format, what).toStdString());
}

QString digits(quint64 value, int base)
{
    // Room for 64 binary digits; only bases 10 and 16 are used, and toUpper matters only for
    // hexadecimal.
    std::array<char, 72> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), value, base).ptr;
    return QString::fromLatin1(buf.data(), end - buf.data()).toUpper();
}

// Reads a run of decimal digits at `pos`; -1 when there is none.
int readNumber(const QString& format, qsizetype& pos)
{
    int value = -1;
    while (pos < format.size() && format[pos] >= QLatin1Char('0') && format[pos] <= QLatin1Char('9')) {
        // -1 marks no digits yet; checking the limit at each digit keeps value from overflowing.
        value = (value < 0 ? 0 : value * 10) + (format[pos].unicode() - '0');
        if (value > kMaxField)
            fail(format, QStringLiteral("width or precision above %1").arg(kMaxField));
        ++pos;
    }
    return value;
}

// The argument of an integer directive as sign and magnitude; nullopt when it is no integer.
struct Integer {
    bool negative;
    quint64 magnitude;
};
std::optional<Integer> asInteger(const FormatArg& arg)
{
    if (const auto* s = std::get_if<qint64>(&arg))
        return Integer{*s < 0, *s < 0 ? 0 - quint64(*s) : quint64(*s)};
    if (const auto* u = std::get_if<quint64>(&arg))
        return Integer{false, *u};
    return std::nullopt;
}

std::optional<long double> asFloat(const FormatArg& arg)
{
    if (const auto* f = std::get_if<long double>(&arg))
        return *f;
    if (const auto* s = std::get_if<qint64>(&arg))
        return static_cast<long double>(*s);
    if (const auto* u = std::get_if<quint64>(&arg))
        return static_cast<long double>(*u);
    return std::nullopt;
}

QString formatOne(const QString& format, const Directive& d, const FormatArg& arg,
                  const FormatSettings& settings)
{
    // Lower-cased so that each type works in either case; messages keep the case as written.
    const QChar type = d.type.toLower();
    const QString mismatch = QStringLiteral("argument does not fit %") + d.type;
    if (type == QLatin1Char('d') || type == QLatin1Char('u') || type == QLatin1Char('x')) {
        const auto value = asInteger(arg);
        if (!value)
            fail(format, mismatch);
        // An unsigned directive has no text for a negative number that would not mislead.
        if (value->negative && type != QLatin1Char('d'))
            fail(format, QStringLiteral("negative argument for %") + d.type);
        QString text = digits(value->magnitude, type == QLatin1Char('x') ? 16 : 10);
        // Precision pads the digits before the sign is added: %5.3d of -7 gives "007", then
        // "-007", and Format pads that to " -007".
        if (d.precision > text.size())
            text.prepend(QString(d.precision - text.size(), QLatin1Char('0')));
        return value->negative ? QLatin1Char('-') + text : text;
    }
    if (type == QLatin1Char('f') || type == QLatin1Char('n')) {
        const auto value = asFloat(arg);
        if (!value)
            fail(format, mismatch);
        // With no precision given, two decimals.
        return FormatFixed(*value, d.precision < 0 ? 2 : d.precision, settings,
                           type == QLatin1Char('n'));
    }
    if (type == QLatin1Char('s')) {
        const auto* s = std::get_if<QString>(&arg);
        if (!s)
            fail(format, mismatch);
        // left() with a count past the end returns the whole text.
        return d.precision >= 0 ? s->left(d.precision) : *s;
    }
    fail(format, QStringLiteral("unknown directive %") + d.type);
}

} // namespace

FormatSettings& programFormat()
{
    // Built on the first call only; an empty group separator leaves the thousands separator null,
    // which GroupThousands takes as no grouping.
    static FormatSettings settings = [] {
        FormatSettings s;
        s.decimalSeparator = QLatin1Char('.');
        const QString group = QLocale::system().groupSeparator();
        s.thousandSeparator = group.isEmpty() ? QChar() : group.front();
        return s;
    }();
    return settings;
}

QString Format(const QString& format, std::initializer_list<FormatArg> args,
               const FormatSettings& settings)
{
    QString out;
    out.reserve(format.size() + 8);
    auto next = args.begin();
    for (qsizetype pos = 0; pos < format.size(); ++pos) {
        if (format[pos] != QLatin1Char('%')) {
            out += format[pos];
            continue;
        }
        // A '%' at the very end moves pos past the text and is reported below as a directive
        // without a type.
        if (++pos < format.size() && format[pos] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        Directive d;
        if (pos < format.size() && format[pos] == QLatin1Char('-')) {
            d.leftAlign = true;
            ++pos;
        }
        // With no digits readNumber gives -1, which becomes 0, so "%.f" gets precision 0 rather
        // than the default of two.
        d.width = qMax(0, readNumber(format, pos));
        if (pos < format.size() && format[pos] == QLatin1Char('.')) {
            ++pos;
            d.precision = qMax(0, readNumber(format, pos));
        }
        if (pos >= format.size())
            fail(format, QStringLiteral("directive without a type at the end"));
        d.type = format[pos];
        // Arguments are taken in order, one per directive.
        if (next == args.end())
            fail(format, QStringLiteral("missing argument for %") + d.type);
        const QString text = formatOne(format, d, *next++, settings);
        // Both calls only pad; a text longer than the width is kept whole.
        if (d.leftAlign)
            out += text.leftJustified(d.width);
        else
            out += text.rightJustified(d.width);
    }
    return out;
}

QString Format(const QString& format, std::initializer_list<FormatArg> args)
{
    // Reads the process-wide settings on each call, so a later change of separator applies.
    return Format(format, args, programFormat());
}

} // namespace text
