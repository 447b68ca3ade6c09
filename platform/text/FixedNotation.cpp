#include "text/FixedNotation.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace text {

namespace {

// The significant decimal digits an 80-bit extended float carries, and so the digits our
// rounding starts from.
constexpr int kSignificantDigits = 18;

struct Expansion {
    bool negative = false;
    std::string digits; // kSignificantDigits digits, the first one non-zero unless the value is 0
    int exponent = 0;   // value = d.ddd... x 10^exponent
};

Expansion expand(long double value)
{
    std::array<char, 64> buf{};
    // to_chars does not depend on the C locale, unlike printf.
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string text(buf.data(), result.ptr);

    Expansion e;
    std::size_t i = 0;
    if (text[i] == '-') {
        e.negative = true;
        ++i;
    }
    const std::size_t mark = text.find('e', i);
    for (; i < mark; ++i) {
        if (text[i] != '.')
            e.digits += text[i];
    }
    e.exponent = std::atoi(text.c_str() + mark + 1);
    return e;
}

// A thousands separator that is the decimal separator too would make 1350 read as 1,35 beside
// 12,3: then the other of point and comma groups.
QChar groupSeparator(const FormatSettings& settings)
{
    if (settings.thousandSeparator != settings.decimalSeparator)
        return settings.thousandSeparator;
    return settings.decimalSeparator == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
}

} // namespace

QString FormatFixed(long double value, int decimals, const FormatSettings& settings, bool grouped)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (decimals < 0)
        decimals = 0;

    const Expansion e = expand(value);
    const int intDigits = e.exponent + 1;           // digits before the point; <= 0 for |value| < 1
    const int shownInt = intDigits > 0 ? intDigits : 1;
    // The expansion's digit at power p of ten, zero beyond the 18 digits it holds.
    const auto digitAt = [&](int power) {
        const int index = intDigits - 1 - power;
        return index >= 0 && index < kSignificantDigits ? e.digits[std::size_t(index)] : '0';
    };

    std::string out; // integer digits, then the decimals
    out.reserve(std::size_t(shownInt + decimals + 1));
    for (int power = shownInt - 1; power >= -decimals; --power)
        out += digitAt(power);

    if (digitAt(-decimals - 1) >= '5') {
        auto pos = out.size();
        while (pos > 0 && out[pos - 1] == '9')
            out[--pos] = '0';
        if (pos > 0)
            ++out[pos - 1];
        else
            out.insert(out.begin(), '1');
    }

    const bool zero = out.find_first_not_of('0') == std::string::npos;
    const auto intLength = qsizetype(out.size()) - decimals;
    const QString all = QString::fromLatin1(out.data(), qsizetype(out.size()));
    const QStringView intPart = QStringView(all).left(intLength);

    QString result;
    if (e.negative && !zero)
        result += QLatin1Char('-');
    result += grouped ? GroupThousands(intPart, groupSeparator(settings)) : intPart.toString();
    if (decimals > 0) {
        result += settings.decimalSeparator;
        result += QStringView(all).mid(intLength);
    }
    return result;
}

QString GroupThousands(QStringView digits, QChar separator)
{
    if (separator.isNull())
        return digits.toString();
    QString result;
    result.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += separator;
        result += digits[i];
    }
    return result;
}

} // namespace text
