#pragma once

// Writing the user's interface language: value "Language" (REG_SZ, the
// language's registry name) of HKEY_CURRENT_USER\SOFTWARE\Korvane\Tessarin.
// The key is never created here; without it nothing persists. The reader is
// readRegistryLanguage of the settings layer.

#include <string>

// Sets the value in the existing key; false when the key is missing or the
// write fails.
bool writeRegistryLanguage(const std::wstring& name);
