#pragma once

// Running one program of the process list: started without a shell, its
// standard streams on /dev/null, and waited for to its end.

#include <string>
#include <vector>

// The program's exit code (128 + signal when a signal ended it), or
// NOT_RUN_CODE when the path is empty, names nothing or cannot be started.
// The cmd is the program's whole command line, its first word included, as
// Windows hands it over; an empty cmd gives the path alone. A path without a
// folder is taken from the current folder only.
int runListedProcess(const std::string& path, const std::string& cmd);

// Splits a Windows command line into arguments by the C runtime's rules:
// blanks separate, double quotes group, backslashes escape only quotes.
std::vector<std::string> splitCommandLine(const std::string& cmd);
