/*
 * Holds the hand's value, the latest reading and the end of any running wait; both take() and
 * reach() fall back once the caller's clock passes waitEnd_.
 */
#include "instruments/PeakHold.h"

namespace instruments {

PeakHold::PeakHold(double value, int waitMs) : value_(value), latest_(value), waitMs_(waitMs) {}

void PeakHold::take(double reading, std::int64_t nowMs)
{
    reach(nowMs);
    latest_ = reading;
    if (reading >= value_) {
        value_ = reading;
        waitEnd_ = nowMs + waitMs_;
    } else if (!waitEnd_) {
        waitEnd_ = nowMs + waitMs_;
    }
}

bool PeakHold::reach(std::int64_t nowMs)
{
    if (!waitEnd_ || nowMs < *waitEnd_)
        return false;
    waitEnd_.reset();
    const bool moved = value_ != latest_;
    value_ = latest_;
    return moved;
}

} // namespace instruments
