/*
 * Runs the handler on a single-shot QTimer that is re-armed only after the handler returns;
 * inHandler_ tells setEnabled(true) to leave the restart to the guard in tick().
 */
#include "timer/PollTimer.h"

namespace timer {

PollTimer::PollTimer(int intervalMs, QObject* parent) : QObject(parent), interval_(intervalMs)
{
    wait_.setSingleShot(true);
    wait_.setTimerType(Qt::PreciseTimer);
    connect(&wait_, &QTimer::timeout, this, &PollTimer::tick);
}

void PollTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!enabled_)
        wait_.stop();
    else if (!inHandler_)
        wait_.start(interval_);
    // Started from inside its own handler: tick() re-arms when the handler returns.
}

void PollTimer::tick()
{
    if (!enabled_)
        return;
    inHandler_ = true;
    // The guard's destructor clears the flag and re-arms while enabled, also when the handler
    // throws and the error is caught further up.
    struct Done {
        PollTimer* t;
        ~Done()
        {
            t->inHandler_ = false;
            if (t->enabled_)
                t->wait_.start(t->interval_);
        }
    } done{this};
    if (handler_)
        handler_();
}

} // namespace timer
