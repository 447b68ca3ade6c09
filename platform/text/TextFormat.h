#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <stdexcept>
#include <variant>

namespace text {

// Number format settings: the decimal separator and the thousands separator.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(',');
};

// The process-wide settings that Format and ToFloat use by default. Main thread only.
// Starts with the user's thousands separator and a point; the main program switches the
// decimal separator to a comma at start-up.
FormatSettings& programFormat();

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using FormatArg = std::variant<long double, qint64, quint64, QString>;

// Formats with the directives %[-][width][.precision]type, type one of d u f n s x (either
// case), and %%. Each directive takes the next argument; the rest of the text is copied.
// f: fixed notation, `precision` decimals (2 by default), rounded as FormatFixed rounds;
// an integer argument is converted. n: as f with the integer digits grouped in thousands.
// d, u, x: decimal, unsigned decimal and upper-case hexadecimal integers; precision pads
// with zeros. s: a text, cut to `precision` characters. Every result is right-aligned with
// blanks in at least `width` characters, left-aligned after "-".
// Throws FormatError when an argument is missing or does not fit its directive (a text for
// f, a number for s, a negative number for u or x), or the type is unknown.
QString Format(const QString& format, std::initializer_list<FormatArg> args,
               const FormatSettings& settings);
QString Format(const QString& format, std::initializer_list<FormatArg> args);

} // namespace text
