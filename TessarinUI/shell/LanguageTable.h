#pragma once

// The interface languages: id, the name stored in the registry and the code
// that names the translation catalogues and the configuration sections.

#include <QString>

#include <string>
#include <string_view>

constexpr int kLanguageCount = 9;

// Id of the registry name (exact, case-sensitive match); 0 for any other text.
int languageIdFromName(std::wstring_view name);

// Registry name of the id; "English" for unknown ids.
std::wstring languageNameFromId(int id);

// Catalogue code of the id ("en", "ja", ..., "zh_TW", "nl"); "en" for unknown ids.
QString uiLanguageCode(int id);
