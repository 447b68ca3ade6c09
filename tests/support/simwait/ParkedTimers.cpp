/*
 * Moves the link's four timers to a one-hour interval.
 */
#include "ParkedTimers.h"

#include "timer/PollTimer.h"

#include <QTimer>

namespace simwait {

void parkTimers(QObject& owner)
{
    // Milliseconds: 3600 × 1000 is one hour.
    constexpr int parked = 3600 * 1000;
    for (const char* name : {"Timer1", "Timer2"}) {
        auto* poll = owner.findChild<timer::PollTimer*>(QString::fromLatin1(name));
        const bool running = poll->isEnabled();
        // Restarted, so that a running poll's parked interval applies now.
        poll->stop();
        poll->setInterval(parked);
        poll->setEnabled(running);
    }
    for (const char* name : {"Timer3", "Timer4"})
        owner.findChild<QTimer*>(QString::fromLatin1(name))->setInterval(parked);
}

} // namespace simwait
