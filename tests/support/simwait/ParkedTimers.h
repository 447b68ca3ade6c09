#pragma once

class QObject;

namespace simwait {

// Parks the timers of the tester link below `owner` an hour away, so that only the test fires
// their handlers: the polls "Timer1" and "Timer2" keep running or stopped as they were, with the
// parked interval from now on; the fall-backs "Timer3" and "Timer4" take it when next started.
void parkTimers(QObject& owner);

} // namespace simwait
