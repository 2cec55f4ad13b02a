#pragma once

// The main log of the test process (KvTS.log in the test's temporary tree),
// for tests that check what a component logs, and what the process writes
// to its standard error meanwhile.

#include "UniqueFd.h"

#include <filesystem>
#include <string>

namespace testsupport {

// The whole main log as UTF-8; empty when there is none yet.
std::string mainLogText();

// While it lives, the process's standard error (descriptor 2) goes into a
// file of the test's temporary tree; the old one is put back when it goes.
class CapturedStderr
{
public:
    CapturedStderr();
    ~CapturedStderr();
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // What was written so far.
    std::string text() const;

private:
    std::filesystem::path m_file;
    kvplatform::UniqueFd m_saved;
};

} // namespace testsupport
