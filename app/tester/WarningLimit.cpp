/*
 * A line passes once at least IntervalMs have gone since the last line that passed; otherwise it
 * is counted.
 */
#include "tester/WarningLimit.h"

namespace tester {

std::optional<QString> WarningLimit::take(const QString& line, std::int64_t nowMs)
{
    // The first line always passes.
    if (lastOut_ && nowMs - *lastOut_ < IntervalMs) {
        ++heldBack_;
        return std::nullopt;
    }
    lastOut_ = nowMs;
    if (heldBack_ == 0)
        return line;
    const QString counted = line + QStringLiteral(" (%1 more held back since the last one shown)").arg(heldBack_);
    heldBack_ = 0;
    return counted;
}

} // namespace tester
