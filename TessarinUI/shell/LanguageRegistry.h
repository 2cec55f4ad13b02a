#pragma once

// The user's interface language in the registry: value "Language" (REG_SZ,
// the language's registry name) of HKEY_CURRENT_USER\SOFTWARE\Korvane\Tessarin.
// The key is never created here; without it nothing persists.

#include <string>

// Id of the stored language; 0 (English) when the key or value is missing or
// the value is longer than 260 characters.
int readRegistryLanguage();

// Sets the value in the existing key; false when the key is missing or the
// write fails.
bool writeRegistryLanguage(const std::wstring& name);
