/*
 * Maps language ids to codes and names, and keeps the current id in an atomic cache that a
 * replaceable source fills on first use.
 */
#include "core/settings/UiLanguage.h"

#include "KvRegistry.h"
#include "StoredLanguage.h"

#include <atomic>

namespace {

class RegistryLanguage : public ILanguageIdSource
{
public:
    int languageId() override { return readRegistryLanguage(); }
};

RegistryLanguage g_registryLanguage;
std::atomic<ILanguageIdSource*> g_source{&g_registryLanguage};
std::atomic<int> g_languageId{kLanguageIdUnread};

} // namespace

QString languageCode(int id)
{
    const std::string_view code = kvregistry::languageOf(id).code;
    // The size is passed because a string_view need not end in a null character.
    return QString::fromLatin1(code.data(), static_cast<int>(code.size()));
}

int languageIdFromName(const std::wstring& name)
{
    return kvregistry::languageIdFromName(name);
}

std::wstring languageNameFromId(int id)
{
    return std::wstring(kvregistry::languageOf(id).name);
}

void setLanguageIdSource(ILanguageIdSource* source)
{
    // The cache stays as it is, so a new source is asked only while the id is unread.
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
    // If an id was stored meanwhile, the exchange fails and loads it into expected: when the
    // source answers 0 but setAppLanguageId(2) ran, 2 is returned.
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
    return kvregistry::storedLanguageId(kvregistry::Registry());
}
