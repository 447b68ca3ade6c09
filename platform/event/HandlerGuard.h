#pragma once

#include <functional>

// How a core without widgets runs the handler of each event (a device change, a report, a
// tick, an FTP status): through the guard its window passes, which shows an error that escapes
// the handler in the default error box, or directly when there is none (as in the tests).
namespace event {

using HandlerGuard = std::function<void(const std::function<void()>& handler)>;

inline void runGuarded(const HandlerGuard& guard, const std::function<void()>& handler)
{
    if (guard)
        guard(handler);
    else
        handler();
}

} // namespace event
