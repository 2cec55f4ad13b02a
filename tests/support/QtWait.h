#pragma once

#include <functional>

namespace testsupport {

// Handles events until done() holds or timeoutMs has passed; returns done().
// For waiting on outcomes, never for measuring time.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

} // namespace testsupport
