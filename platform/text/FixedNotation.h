#pragma once

#include "text/TextFormat.h"

#include <QString>
#include <QStringView>

namespace text {

// `value` in fixed notation with `decimals` decimals (negative counts as 0). The value is
// first expanded to 18 significant decimal digits, as an 80-bit extended number holds them,
// and that expansion is rounded to nearest with halves away from zero: 0.15L with one
// decimal gives 0.2, 2.25 gives 2.3. A result that rounds to zero carries no minus sign.
// `grouped` separates the integer digits in thousands by settings.thousandSeparator, or by the
// other of point and comma where that is the decimal separator too.
// NaN and the infinities give "NAN", "INF" and "-INF". No padding.
QString FormatFixed(long double value, int decimals, const FormatSettings& settings,
                    bool grouped = false);

// `digits` (a run of decimal digits without sign) with `separator` between groups of three,
// counted from the right. A null separator leaves the digits as they are.
QString GroupThousands(QStringView digits, QChar separator);

} // namespace text
