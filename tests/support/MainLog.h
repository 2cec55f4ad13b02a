#pragma once

// The main log of the test process (KvTS.log in the test's temporary tree),
// for tests that check what a component logs.

#include <string>

namespace testsupport {

// The whole main log as UTF-8; empty when there is none yet.
std::string mainLogText();

} // namespace testsupport
