#pragma once

#include <cstdint>
#include <optional>

namespace instruments {

// The rule of a peak hand in maximum mode, on a clock of the caller's (milliseconds from any
// origin, never going back): the hand follows every reading at or above it, each such reading
// starting the wait anew, and falls back to the latest reading when the wait passes without
// one. A wait runs whenever the hand stands above the latest reading, so after a fall-back the
// next lower reading starts it anew: while readings keep falling, the hand steps down after
// them and never stands above them for longer than one wait.
class PeakHold {
public:
    PeakHold(double value, int waitMs);

    double value() const { return value_; }
    int waitMs() const { return waitMs_; }
    // A reading taken at `nowMs`; a wait that has passed by then falls back first.
    void take(double reading, std::int64_t nowMs);
    // The clock has reached `nowMs`: falls back when the wait has passed. True when the hand
    // moved.
    bool reach(std::int64_t nowMs);
    // When the running wait passes; none while the hand stands at the latest reading.
    std::optional<std::int64_t> waitEnd() const { return waitEnd_; }

private:
    double value_;
    double latest_;
    int waitMs_;
    std::optional<std::int64_t> waitEnd_;
};

} // namespace instruments
