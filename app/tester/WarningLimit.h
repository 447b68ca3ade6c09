#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tester {

// Bounds a warning that bad input can repeat without end (a device flooding malformed
// replies), on a clock of the caller's (milliseconds from any origin, never going back): at
// most one line a second goes out; the lines held back meanwhile are counted, and the next line
// that goes out says how many there were. Plain value; any thread.
class WarningLimit {
public:
    static constexpr std::int64_t IntervalMs = 1000;

    // What to write for `line`, taken at `nowMs`; none when it is held back.
    std::optional<QString> take(const QString& line, std::int64_t nowMs);

private:
    std::optional<std::int64_t> lastOut_;
    std::int64_t heldBack_ = 0;
};

} // namespace tester
