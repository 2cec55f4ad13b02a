/*
 * Translates between language ids, registry names and catalogue codes through one constant table
 * whose index is the id; unmatched input falls back to entry 0, English.
 */
#include "LanguageTable.h"

#include <array>

namespace {

struct UiLanguage
{
    std::wstring_view registryName;
    const char* code;
};

// The order fixes the ids, so entries must keep their places: "German" is id 2 and gives "de".
constexpr std::array<UiLanguage, kLanguageCount> kLanguages{{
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

const UiLanguage& languageOf(int id)
{
    return id >= 0 && id < kLanguageCount ? kLanguages[id] : kLanguages[0];
}

} // namespace

int languageIdFromName(std::wstring_view name)
{
    for (int id = 0; id < kLanguageCount; ++id) {
        if (kLanguages[id].registryName == name)
            return id;
    }
    return 0;
}

std::wstring languageNameFromId(int id)
{
    return std::wstring(languageOf(id).registryName);
}

QString uiLanguageCode(int id)
{
    return QLatin1String(languageOf(id).code);
}
