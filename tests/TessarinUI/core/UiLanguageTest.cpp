/*
 * Checks how language ids, codes and names map to each other, how the id is read from the
 * registry, and how the application's id is cached. The registry tests write under kKey in a
 * kvregistry::Registry that lives for one test. The last test first installs a counting source,
 * then removes it so that the registry answers.
 */
#include "core/settings/UiLanguage.h"

#include "KvRegistry.h"

#include <gtest/gtest.h>

namespace {

using kvregistry::Root;
using kvregistry::Value;

const wchar_t kKey[] = L"SOFTWARE\\Korvane\\Tessarin";

TEST(UiLanguage, CodesNamesAndIds)
{
    struct Row
    {
        int id;
        const char* code;
        const wchar_t* name;
    };
    const Row rows[] = {
        {0, "en", L"English"},    {1, "ja", L"Japanese"}, {2, "de", L"German"},   {3, "fr", L"French"},
        {4, "pt", L"Portuguese"}, {5, "es", L"Spanish"},  {6, "it", L"Italian"},  {7, "zh_TW", L"ChineseTrad"},
        {8, "nl", L"Dutch"},      {9, "en", L"English"},  {-1, "en", L"English"}, {256, "en", L"English"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(languageCode(row.id), QLatin1String(row.code));
        EXPECT_EQ(languageNameFromId(row.id), row.name);
        // Ids outside 0 to 8 fall back to English, and that name leads to 0, so the way back holds
        // only inside the range.
        if (row.id >= 0 && row.id <= 8) {
            EXPECT_EQ(languageIdFromName(row.name), row.id);
        }
    }
    // Names match by case and in full, and a miss gives 0, the id of English.
    EXPECT_EQ(languageIdFromName(L"german"), 0);
    EXPECT_EQ(languageIdFromName(L"German "), 0);
    EXPECT_EQ(languageIdFromName(L""), 0);
}

TEST(UiLanguage, ReadsTheRegistryValue)
{
    kvregistry::Registry registry;
    EXPECT_EQ(readRegistryLanguage(), 0) << "no key";

    ASSERT_TRUE(registry.createKey(Root::CurrentUser, kKey));
    EXPECT_EQ(readRegistryLanguage(), 0) << "no value";

    struct Case
    {
        Value value;
        int expected;
    };
    // Text counts up to its first NUL: the 15 characters of "Italian\0garbage" read as "Italian"
    // and give 6. A value of another type gives 0, even a dword that holds a valid id.
    const Case cases[] = {
        {Value::string(L"German"), 2},
        {Value::string(std::wstring(L"Dutch\0", 6)), 8},
        {Value::string(std::wstring(L"Italian\0garbage", 15)), 6},
        {Value::string(L"german"), 0},
        {Value::string(L"ChineseTrad"), 7},
        {Value::string(std::wstring(261, L'x')), 0},
        {Value::dword(2), 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(registry.setValue(Root::CurrentUser, kKey, L"Language", c.value));
        EXPECT_EQ(readRegistryLanguage(), c.expected);
    }
}

class FixedLanguage : public ILanguageIdSource
{
public:
    explicit FixedLanguage(int id) : m_id(id) { }
    int languageId() override
    {
        ++calls;
        return m_id;
    }
    int calls = 0;

private:
    int m_id;
};

TEST(UiLanguage, AppLanguageIdAsksItsSourceOnceAndFollowsSwitches)
{
    FixedLanguage japanese(1);
    setLanguageIdSource(&japanese);
    // Marks the cached id as unread, so the next appLanguageId() has to ask the source.
    setAppLanguageId(kLanguageIdUnread);
    EXPECT_EQ(appLanguageId(), 1);
    EXPECT_EQ(appLanguageId(), 1);
    EXPECT_EQ(japanese.calls, 1);

    // An explicit switch replaces the cached id without asking the source, hence the count stays
    // at 1.
    setAppLanguageId(8);
    EXPECT_EQ(appLanguageId(), 8);
    EXPECT_EQ(japanese.calls, 1);

    // Without a source the registry answers.
    setLanguageIdSource(nullptr);
    // The 8 set above is still cached and would hide the registry's answer.
    setAppLanguageId(kLanguageIdUnread);
    kvregistry::Registry registry;
    ASSERT_TRUE(registry.createKey(Root::CurrentUser, kKey));
    ASSERT_TRUE(registry.setValue(Root::CurrentUser, kKey, L"Language", Value::string(L"French")));
    EXPECT_EQ(appLanguageId(), 3);
}

} // namespace
