#pragma once

#include "SimHidBus.h"
#include "SimTester.h"

#include <QString>

// Waits of the tests that drive a program over the simulated bus. Each runs the event loop;
// a wait that is not met within 5 s fails the running test.
namespace simwait {

// Until a device-change pass has run since `before` passes had.
void forPass(const sim::SimHidBus& bus, int before);
// The tester sends `text` as a reply; returns once the program has handled it.
void reply(sim::SimTester& tester, const QString& text);
// The event loop runs for `ms` milliseconds.
void pump(int ms);

} // namespace simwait
