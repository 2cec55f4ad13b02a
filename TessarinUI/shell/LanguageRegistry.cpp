/*
 * Saves the interface language by looking for the program's key first and writing the string value
 * only if it is there.
 */
#include "shell/LanguageRegistry.h"

#include "KvRegistry.h"

bool writeRegistryLanguage(const std::wstring& name)
{
    constexpr std::wstring_view key = L"SOFTWARE\\Korvane\\Tessarin";
    kvregistry::Registry registry;
    if (!registry.keyExists(kvregistry::Root::CurrentUser, key))
        return false;
    return registry.setValue(kvregistry::Root::CurrentUser, key, L"Language", kvregistry::Value::string(name));
}
