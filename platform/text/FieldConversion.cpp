/*
 * Reads reply fields as numbers without regard to the C locale. Each public function first cuts
 * the field at its first NUL. The integer readers share readSign and signedValue, which give
 * readMagnitude a limit that admits -2147483648 but not +2147483648. ToFloat checks the text
 * itself and rebuilds it in ASCII with a point for std::from_chars. A malformed or out-of-range
 * field gives nullopt, never a partial value.
 */
#include "text/FieldConversion.h"

#include <charconv>
#include <limits>
#include <string>

namespace text {

QStringView untilNul(QStringView field)
{
    const auto nul = field.indexOf(QChar(0));
    return nul < 0 ? field : field.left(nul);
}

namespace {

constexpr quint64 kMaxPositive = quint64(std::numeric_limits<qint32>::max());
// One more than the positive limit, since two's complement holds -2147483648.
constexpr quint64 kMaxNegative = kMaxPositive + 1;

bool isBlank(QChar c) { return c == QLatin1Char(' '); }
bool isDecimal(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int hexValue(QChar c)
{
    // char() would cut a character beyond Latin-1, so such a character is refused before the table
    // lookup.
    return c.unicode() < 0x100 ? hexDigitValue(char(c.unicode())) : -1;
}

qsizetype skipBlanks(QStringView s, qsizetype pos)
{
    while (pos < s.size() && isBlank(s[pos]))
        ++pos;
    return pos;
}

// The digits from `pos` to the end in `base`: at least one, nothing else, at most `limit`.
std::optional<quint64> readMagnitude(QStringView s, qsizetype pos, int base, quint64 limit)
{
    // An empty run, as in "-" or "0x", is no number.
    if (pos >= s.size())
        return std::nullopt;
    quint64 value = 0;
    for (; pos < s.size(); ++pos) {
        const int digit = base == 16 ? hexValue(s[pos]) : (isDecimal(s[pos]) ? s[pos].unicode() - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        if (value > limit) // checked per digit, so value never wraps
            return std::nullopt;
    }
    return value;
}

// Reads blanks and a sign; returns whether the number is negative and moves `pos` past them.
bool readSign(QStringView s, qsizetype& pos)
{
    // Blanks are skipped only before the sign; a blank after it makes the digits fail, so " - 5"
    // is no number.
    pos = skipBlanks(s, 0);
    if (pos < s.size() && (s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('+')))
        return s[pos++] == QLatin1Char('-');
    return false;
}

std::optional<qint32> signedValue(QStringView s, qsizetype pos, bool negative, int base)
{
    const auto magnitude = readMagnitude(s, pos, base, negative ? kMaxNegative : kMaxPositive);
    if (!magnitude)
        return std::nullopt;
    // Negated in 64 bits because the magnitude 2147483648 does not fit qint32 until the sign is
    // applied.
    return negative ? qint32(0 - qint64(*magnitude)) : qint32(*magnitude);
}

} // namespace

std::optional<qint32> ToInt(QStringView field)
{
    const QStringView s = untilNul(field);
    qsizetype pos = 0;
    const bool negative = readSign(s, pos);
    // Gives a null QChar past the end, so the prefix tests need no bounds checks.
    const auto at = [&](qsizetype i) { return i < s.size() ? s[i] : QChar(); };
    if (at(pos) == QLatin1Char('$') || at(pos) == QLatin1Char('x') || at(pos) == QLatin1Char('X'))
        return signedValue(s, pos + 1, negative, 16);
    // Example: "-0x1F" reads the sign, skips "0x" and gives -31; a lone "0" falls through to
    // decimal, as nothing follows it.
    if (at(pos) == QLatin1Char('0') && (at(pos + 1) == QLatin1Char('x') || at(pos + 1) == QLatin1Char('X')))
        return signedValue(s, pos + 2, negative, 16);
    return signedValue(s, pos, negative, 10);
}

// Unlike ToInt, a "$" or "x" prefix makes it fail.
std::optional<qint32> ToDecimalInt(QStringView field)
{
    const QStringView s = untilNul(field);
    qsizetype pos = 0;
    const bool negative = readSign(s, pos);
    return signedValue(s, pos, negative, 10);
}

std::optional<long double> ToFloat(QStringView field, const FormatSettings& settings)
{
    QStringView s = untilNul(field);
    qsizetype begin = skipBlanks(s, 0);
    qsizetype end = s.size();
    // Trailing blanks are allowed here, unlike in the integer readers.
    while (end > begin && isBlank(s[end - 1]))
        --end;
    s = s.sliced(begin, end - begin);

    // Checked here, character by character, and handed to from_chars with a point, which
    // accepts neither a leading '+' nor any separator but the point.
    std::string ascii;
    ascii.reserve(std::size_t(s.size()));
    qsizetype pos = 0;
    // A '+' is dropped because from_chars accepts none.
    if (pos < s.size() && (s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('+'))) {
        if (s[pos] == QLatin1Char('-'))
            ascii += '-';
        ++pos;
    }
    int mantissaDigits = 0;
    bool separatorSeen = false;
    for (; pos < s.size(); ++pos) {
        const QChar c = s[pos];
        if (isDecimal(c)) {
            ascii += char(c.unicode());
            ++mantissaDigits;
        } else if (c == settings.decimalSeparator && !separatorSeen) {
            ascii += '.';
            separatorSeen = true;
        } else {
            break;
        }
    }
    // Only digits count, so a lone separator is no number.
    if (mantissaDigits == 0)
        return std::nullopt;
    // An 'e' needs at least one digit after its optional sign; "1e" and "1e+" fail.
    if (pos < s.size() && (s[pos] == QLatin1Char('e') || s[pos] == QLatin1Char('E'))) {
        ascii += 'e';
        ++pos;
        if (pos < s.size() && (s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('+')))
            ascii += char(s[pos++].unicode());
        int exponentDigits = 0;
        for (; pos < s.size() && isDecimal(s[pos]); ++pos, ++exponentDigits)
            ascii += char(s[pos].unicode());
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Example under a decimal comma: " -1,5e3 " becomes "-1.5e3" and reads -1500; "1.5" stops at
    // the point and fails here.
    if (pos != s.size())
        return std::nullopt;

    long double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // from_chars reports a value outside long double's range as an error, which also gives
    // nullopt.
    if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

std::optional<long double> ToFloat(QStringView field)
{
    // Reads the process-wide settings on each call, so a later change of separator applies.
    return ToFloat(field, programFormat());
}

} // namespace text
