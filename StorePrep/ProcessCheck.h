#pragma once

// The running processes and the start of the Store application.

#include <string>

// A process whose executable file name (the last element of its argv[0] or
// of its executable's path) equals the name, ignoring case.
bool isProcessRunning(const std::string& name);

// Starts "explorer.exe" from PATH with the one argument and leaves it
// running; 0. A program that cannot be found or started raises.
int launchViaExplorer(const std::string& argument);

// The narrow text of the system (UTF-8) in wide form.
std::wstring narrowToWide(const std::string& text);
