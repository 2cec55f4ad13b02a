#include "core/settings/UiLanguage.h"

#include "KvRegistry.h"

#include <array>
#include <atomic>

namespace {

struct LanguageRow
{
    const wchar_t* name;
    const char* code;
};

constexpr std::array<LanguageRow, 9> kLanguages{{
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

const LanguageRow& rowOf(int id)
{
    return id >= 0 && id < static_cast<int>(kLanguages.size()) ? kLanguages[static_cast<std::size_t>(id)]
                                                               : kLanguages[0];
}

class RegistryLanguage : public ILanguageIdSource
{
public:
    int languageId() override { return readRegistryLanguage(); }
};

RegistryLanguage g_registryLanguage;
std::atomic<ILanguageIdSource*> g_source{&g_registryLanguage};
std::atomic<int> g_languageId{kLanguageIdUnread};

constexpr std::size_t kMaxStoredName = 260;

} // namespace

QString languageCode(int id)
{
    return QString::fromLatin1(rowOf(id).code);
}

int languageIdFromName(const std::wstring& name)
{
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (name == kLanguages[i].name)
            return static_cast<int>(i);
    return 0;
}

std::wstring languageNameFromId(int id)
{
    return rowOf(id).name;
}

void setLanguageIdSource(ILanguageIdSource* source)
{
    g_source.store(source ? source : &g_registryLanguage);
}

int appLanguageId()
{
    int id = g_languageId.load();
    if (id != kLanguageIdUnread)
        return id;
    // The source may switch the language itself (and so set the cache) while
    // answering; no lock is held across the call.
    id = g_source.load()->languageId();
    int expected = kLanguageIdUnread;
    if (!g_languageId.compare_exchange_strong(expected, id))
        return expected;
    return id;
}

void setAppLanguageId(int id)
{
    g_languageId.store(id);
}

int readRegistryLanguage()
{
    kvregistry::Registry registry;
    auto stored = registry.stringValue(kvregistry::Root::CurrentUser, L"SOFTWARE\\Korvane\\Tessarin", L"Language");
    if (!stored || stored->size() > kMaxStoredName)
        return 0;
    // Written with or without a terminating null; the text ends at the first one.
    return languageIdFromName(stored->substr(0, stored->find(L'\0')));
}
