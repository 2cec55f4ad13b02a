// The language table and the registry value "Language".

#include "LanguageRegistry.h"
#include "LanguageTable.h"
#include "ShellTestFolder.h"

#include <gtest/gtest.h>

using namespace shelltest;

TEST(LanguageTable, NamesCodesAndIds)
{
    const struct { int id; const wchar_t* name; const char* code; } table[] = {
        {0, L"English", "en"},   {1, L"Japanese", "ja"}, {2, L"German", "de"},
        {3, L"French", "fr"},    {4, L"Portuguese", "pt"}, {5, L"Spanish", "es"},
        {6, L"Italian", "it"},   {7, L"ChineseTrad", "zh_TW"}, {8, L"Dutch", "nl"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(languageIdFromName(row.name), row.id);
        EXPECT_EQ(languageNameFromId(row.id), row.name);
        EXPECT_EQ(uiLanguageCode(row.id), QLatin1String(row.code));
    }
    for (int unknown : {-1, 9, 256}) {
        EXPECT_EQ(languageNameFromId(unknown), L"English") << unknown;
        EXPECT_EQ(uiLanguageCode(unknown), QStringLiteral("en")) << unknown;
    }
    for (const wchar_t* other : {L"german", L"GERMAN", L"German ", L"", L"Deutsch", L"Chinese"})
        EXPECT_EQ(languageIdFromName(other), 0);
}

TEST(LanguageRegistry, ReadsTheStoredValueWhateverItsType)
{
    const std::wstring utf16 = L"Italian";
    std::vector<uint8_t> bytes;
    for (wchar_t c : utf16) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    bytes.insert(bytes.end(), {0, 0, 'x', 0});
    const struct { const char* what; kvregistry::Value value; int id; } cases[] = {
        {"string", kvregistry::Value::string(L"Dutch"), 8},
        {"expandable string", kvregistry::Value::string(L"French", kvregistry::ValueType::ExpandString), 3},
        {"binary UTF-16 with a null", kvregistry::Value::binary(bytes), 6},
        {"other letter case", kvregistry::Value::string(L"german"), 0},
        {"number", kvregistry::Value::dword(2), 0},
        {"very long text", kvregistry::Value::string(L"German" + std::wstring(10000, L' ')), 0},
    };
    createLanguageKey();
    kvregistry::Registry registry;
    for (const auto& c : cases) {
        registry.setValue(kvregistry::Root::CurrentUser, kLanguageKey, L"Language", c.value);
        EXPECT_EQ(readRegistryLanguage(), c.id) << c.what;
    }
    registry.deleteValue(kvregistry::Root::CurrentUser, kLanguageKey, L"Language");
    EXPECT_EQ(readRegistryLanguage(), 0) << "missing value";
}

TEST(LanguageRegistry, WritesOnlyIntoTheExistingKey)
{
    EXPECT_EQ(readRegistryLanguage(), 0);
    EXPECT_FALSE(writeRegistryLanguage(L"German"));
    EXPECT_FALSE(kvregistry::Registry().keyExists(kvregistry::Root::CurrentUser, L"SOFTWARE\\Korvane"));

    createLanguageKey();
    EXPECT_TRUE(writeRegistryLanguage(L"German"));
    EXPECT_EQ(storedLanguageName(), std::wstring(L"German"));
    EXPECT_EQ(readRegistryLanguage(), 2);
}
