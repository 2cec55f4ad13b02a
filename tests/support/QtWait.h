#pragma once

#include "TimeBudget.h"

#include <functional>

class QObject;

namespace testsupport {

// The default bound of a wait for an outcome on a busy machine, wider in a
// sanitizer build: a wait that holds returns at once, only one that fails
// takes it all.
inline constexpr int DefaultWaitMs = 60000 * sanitizerSlowdown();

// Handles events until done() holds or timeoutMs has passed; returns done().
// For waiting on outcomes, never for measuring time.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = DefaultWaitMs);

// Runs action once ready() holds, looked at every few milliseconds while the
// GUI thread handles events (inside any wait), with no event loop of its
// own: a wait of the code under test keeps delivering what other threads
// send it meanwhile (a nested loop inside a queued call may not). When
// ready() has not held within timeoutMs the test fails and action runs all
// the same, so that the test can end. The watch goes with context.
void whenReady(QObject* context, std::function<bool()> ready, std::function<void()> action,
               int timeoutMs = DefaultWaitMs);

} // namespace testsupport
