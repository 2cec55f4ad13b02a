/*
 * Maps language ids to table rows and names to ids, and reads the user's stored choice through the
 * registry, with row 0 as the answer whenever a lookup fails.
 */
#include "StoredLanguage.h"

#include "KvRegistry.h"

namespace kvregistry {

namespace {

constexpr std::size_t MaxStoredName = 260;

} // namespace

const Language& languageOf(int id)
{
    return id >= 0 && id < static_cast<int>(Languages.size()) ? Languages[static_cast<std::size_t>(id)] : Languages[0];
}

int languageIdFromName(std::wstring_view name)
{
    for (std::size_t i = 0; i < Languages.size(); ++i)
        if (name == Languages[i].name)
            return static_cast<int>(i);
    return 0;
}

int storedLanguageId(const Registry& registry)
{
    const auto stored = registry.stringValue(Root::CurrentUser, L"SOFTWARE\\Korvane\\Tessarin", L"Language");
    if (!stored || stored->size() > MaxStoredName)
        return 0;
    // Without a NUL, find gives npos and substr keeps the whole text.
    return languageIdFromName(std::wstring_view(*stored).substr(0, stored->find(L'\0')));
}

} // namespace kvregistry
