#pragma once

// The program's UI languages and the one the current user chose, as the
// registry keeps it: HKEY_CURRENT_USER\SOFTWARE\Korvane\Tessarin, value
// "Language", holds the name of a row below.

#include <array>
#include <string_view>

namespace kvregistry {

class Registry;

struct Language
{
    std::wstring_view name; // as stored
    std::string_view code; // of its catalogue: "en", "zh_TW"
};

// By id; 0 (English) also stands for every unknown id and name.
inline constexpr std::array<Language, 9> Languages{{
    {L"English", "en"},
    {L"Japanese", "ja"},
    {L"German", "de"},
    {L"French", "fr"},
    {L"Portuguese", "pt"},
    {L"Spanish", "es"},
    {L"Italian", "it"},
    {L"ChineseTrad", "zh_TW"},
    {L"Dutch", "nl"},
}};

// The row of id; English for an unknown id.
const Language& languageOf(int id);

// The id of the language stored under exactly this name (case counts);
// 0 for any other text.
int languageIdFromName(std::wstring_view name);

// The id of the language stored for the current user; 0 when the key or
// value is missing, is no text or is longer than 260 characters. The text
// ends at its first NUL (it is written with or without one).
int storedLanguageId(const Registry& registry);

} // namespace kvregistry
