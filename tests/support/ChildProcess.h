#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Path of a helper program built into the tests folder of the build tree.
std::filesystem::path testProgram(const std::string& name);

// Path of a program or library of the suite in the build's bin folder.
std::filesystem::path suiteProgram(const std::string& name);

// Copies a program into a folder (under another name when given) and returns
// the copy's path; a program that finds its files next to itself then runs
// from that folder. The fake_program test helper records the arguments it
// gets into $TESSARIN_FAKE_TRACE and exits with the N of "--exit=N".
std::filesystem::path copyProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                                  const std::string& name = {});

// Starts a program with an argument list (no shell) and returns its pid.
int startProgram(const std::filesystem::path& program, const std::vector<std::string>& args);

// Waits for a started program; its exit code, or 128 + signal.
int waitProgram(int pid);

// Whether a started program has ended, without waiting; if so, it is reaped
// and its exit code (or 128 + signal) stored in code.
bool programEnded(int pid, int* code);

// Starts and waits.
int runProgram(const std::filesystem::path& program, const std::vector<std::string>& args);

} // namespace testsupport
