#pragma once

// The shell tests' program folder (the suite's one) and the user's registry
// key of the language.

#include "TessarinUI/core/ProgramFolder.h"

#include "KvRegistry.h"

#include <optional>
#include <string>
#include <string_view>

namespace shelltest {

inline constexpr std::wstring_view kLanguageKey = L"SOFTWARE\\Korvane\\Tessarin";

// The registry key of the language, made as an installer would.
inline void createLanguageKey()
{
    kvregistry::Registry().createKey(kvregistry::Root::CurrentUser, kLanguageKey);
}

inline void storeLanguageName(const std::wstring& name)
{
    kvregistry::Registry registry;
    registry.createKey(kvregistry::Root::CurrentUser, kLanguageKey);
    registry.setValue(kvregistry::Root::CurrentUser, kLanguageKey, L"Language", kvregistry::Value::string(name));
}

inline std::optional<std::wstring> storedLanguageName()
{
    return kvregistry::Registry().stringValue(kvregistry::Root::CurrentUser, kLanguageKey, L"Language");
}

} // namespace shelltest
