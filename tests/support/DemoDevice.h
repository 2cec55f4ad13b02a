#pragma once

// Demo devices as make-demo-device makes them for ./build.sh run. Making one
// takes some twenty FFmpeg runs and hundreds of painted photos, seconds of
// processor time that a loaded machine stretches to minutes; so each set of
// options is made once per build (beside the test programs, for the
// tool's build and the day) and every test gets its own copy.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A demo device in folder (which must not exist yet), made with the tool's
// options ("--ipad", "--index", "2"); false when it could not be made. The
// devices a process asks for with the same options are distinct devices
// (serial numbers, device ids), as two made by the tool are.
bool makeDemoDevice(const std::filesystem::path& folder, const std::vector<std::string>& options = {});

} // namespace testsupport
