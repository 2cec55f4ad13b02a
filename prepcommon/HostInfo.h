#pragma once

// What the preparation tools ask of the machine they run on.

#include <optional>
#include <string>
#include <string_view>

// 64 on a 64-bit x86 or Itanium machine, else 32. TESSARIN_OS_BITS (32 or 64)
// names the bitness of the Windows being prepared for instead.
int getOsBits();

// Full path of the running program; nothing when it cannot be determined.
std::optional<std::string> executablePath();

// One diagnostic line "<program>: <message>" on standard error.
void reportFailure(std::string_view message);
