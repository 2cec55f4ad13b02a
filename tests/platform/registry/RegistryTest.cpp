/*
 * Checks the Registry store itself: how keys and value names are matched, which value types
 * survive storage, what deletion removes, and how the 32-bit and 64-bit views relate. The state
 * lives in the store folder and not in the object, so a second Registry on the same folder sees
 * what the first one wrote. Two tests depend on that, one by reopening the store and one by
 * writing to it from several threads. A value can be set only after its key was created.
 */
#include "KvRegistry.h"
#include "WideText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <thread>

using namespace kvregistry;

namespace {
// Names the folder explicitly, which keeps these tests off the store that a Registry() without
// arguments takes from the environment.
Registry makeRegistry()
{
    return Registry(testsupport::makeTempDir("registry"));
}
} // namespace

TEST(Registry, KeysAreCreatedWithParentsAndMatchWithoutCase)
{
    Registry reg = makeRegistry();
    EXPECT_FALSE(reg.keyExists(Root::CurrentUser, L"SOFTWARE\\Korvane\\Tessarin"));
    EXPECT_FALSE(reg.setValue(Root::CurrentUser, L"SOFTWARE\\Korvane\\Tessarin", L"Language", Value::string(L"German")))
        << "a value needs its key";

    ASSERT_TRUE(reg.createKey(Root::CurrentUser, L"SOFTWARE\\Korvane\\Tessarin"));
    EXPECT_TRUE(reg.keyExists(Root::CurrentUser, L"software\\korvane"));
    // Forward slashes, doubled separators and a trailing one all lead to the same key as the plain
    // path.
    EXPECT_TRUE(
        reg.setValue(Root::CurrentUser, L"Software/Korvane//Tessarin\\", L"Language", Value::string(L"German")));
    EXPECT_EQ(reg.stringValue(Root::CurrentUser, L"SOFTWARE\\KORVANE\\TESSARIN", L"language"), L"German");
    // Lists direct children only: Tessarin lies one level deeper and is absent.
    EXPECT_EQ(reg.subKeys(Root::CurrentUser, L"Software"), std::vector<std::wstring>{L"Korvane"});
    EXPECT_FALSE(reg.keyExists(Root::LocalMachine, L"SOFTWARE\\Korvane")) << "roots are separate";
}

TEST(Registry, ValuesOfEveryTypeRoundTrip)
{
    Registry reg = makeRegistry();
    const std::wstring key = L"Software\\Types";
    ASSERT_TRUE(reg.createKey(Root::CurrentUser, key));
    // The names and texts hold line breaks, =, brackets, commas and backslashes, which a
    // line-based text format would have to escape. The empty name is the key's default value, and
    // the list has an empty item in the middle that must not end it early.
    const std::pair<std::wstring, Value> values[] = {
        {L"", Value::string(L"default value")},
        {L"text", Value::string(L"line one\nline=two [x] \\ \u00E9\u4E2D")},
        {L"expand", Value::string(L"%ProgramFiles%\\App", ValueType::ExpandString)},
        {L"n=ame,with[odd]", Value::dword(0xFFFFFFFFu)},
        {L"big", Value::qword(0x123456789ABCDEFull)},
        {L"bytes", Value::binary({0x00, 0xFF, 0x10})},
        {L"list", Value::multiString({L"a,b", L"", L"c\\d"})},
    };
    for (const auto& [name, value] : values)
        ASSERT_TRUE(reg.setValue(Root::CurrentUser, key, name, value));
    // A second object on the same folder has to read the values from storage, while the first is
    // still open.
    Registry reopened(reg.storeDir());
    for (const auto& [name, value] : values)
        EXPECT_EQ(reopened.value(Root::CurrentUser, key, name), value) << widetext::toUtf8(name);
    EXPECT_EQ(reopened.valueNames(Root::CurrentUser, key).size(), std::size(values));
    EXPECT_FALSE(reopened.stringValue(Root::CurrentUser, key, L"big")) << "only text values read as text";
}

TEST(Registry, DeletingKeysAndValues)
{
    Registry reg = makeRegistry();
    ASSERT_TRUE(reg.createKey(Root::LocalMachine, L"SOFTWARE\\A\\B\\C", View::Key64));
    ASSERT_TRUE(reg.createKey(Root::LocalMachine, L"SOFTWARE\\AB", View::Key64));
    ASSERT_TRUE(reg.setValue(Root::LocalMachine, L"SOFTWARE\\A", L"v", Value::dword(1), View::Key64));
    // Set as "v" and deleted as "V": value names ignore case as keys do. The second attempt
    // returns false because nothing is left to delete.
    EXPECT_TRUE(reg.deleteValue(Root::LocalMachine, L"SOFTWARE\\A", L"V", View::Key64));
    EXPECT_FALSE(reg.deleteValue(Root::LocalMachine, L"SOFTWARE\\A", L"v", View::Key64));

    // Removes the whole subtree. SOFTWARE\AB also begins with the text SOFTWARE\A, so matching
    // must stop at a separator or the sibling would go too.
    EXPECT_TRUE(reg.deleteKey(Root::LocalMachine, L"software\\a", View::Key64));
    EXPECT_FALSE(reg.keyExists(Root::LocalMachine, L"SOFTWARE\\A\\B\\C", View::Key64));
    EXPECT_TRUE(reg.keyExists(Root::LocalMachine, L"SOFTWARE\\AB", View::Key64))
        << "a sibling with a common prefix stays";
    EXPECT_FALSE(reg.deleteKey(Root::LocalMachine, L"SOFTWARE\\A", View::Key64));
}

TEST(Registry, ThirtyTwoBitViewOfMachineSoftwareIsRedirected)
{
    Registry reg = makeRegistry();
    // Through the 32-bit view this key lands below SOFTWARE\WOW6432Node, which is where the 64-bit
    // view then finds it.
    ASSERT_TRUE(reg.createKey(Root::LocalMachine, L"SOFTWARE\\Apple Inc.", View::Key32));
    EXPECT_TRUE(reg.keyExists(Root::LocalMachine, L"SOFTWARE\\WOW6432Node\\Apple Inc.", View::Key64));
    EXPECT_FALSE(reg.keyExists(Root::LocalMachine, L"SOFTWARE\\Apple Inc.", View::Key64));
    EXPECT_TRUE(reg.keyExists(Root::LocalMachine, L"SOFTWARE\\Apple Inc.")) << "the default view is 32-bit";

    ASSERT_TRUE(reg.createKey(Root::CurrentUser, L"SOFTWARE\\Korvane", View::Key32));
    EXPECT_TRUE(reg.keyExists(Root::CurrentUser, L"SOFTWARE\\Korvane", View::Key64))
        << "only the machine root is redirected";
}

TEST(Registry, ConcurrentWritersLoseNothing)
{
    const auto dir = testsupport::makeTempDir("registry");
    // The key has to exist before the threads start, since setValue fails without it and the
    // writers ignore its result.
    Registry(dir).createKey(Root::CurrentUser, L"Software\\Counter");
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([dir, t] {
            Registry reg(dir);
            // Names never collide: thread 0 writes 0 to 24, thread 1 writes 100 to 124, and so on.
            // Four threads with 25 names each make 100, and a writer that overwrote another's
            // change would lower that count.
            for (int i = 0; i < 25; ++i)
                reg.setValue(Root::CurrentUser, L"Software\\Counter", std::to_wstring(t * 100 + i), Value::dword(1));
        });
    }
    for (auto& w : writers)
        w.join();
    EXPECT_EQ(Registry(dir).valueNames(Root::CurrentUser, L"Software\\Counter").size(), 100u);
}

TEST(Registry, RootNames)
{
    // Lookup takes long and short root names in either case and yields an empty result for an
    // unknown one, while rootName gives back the long form.
    EXPECT_EQ(rootFromName(L"HKEY_LOCAL_MACHINE"), Root::LocalMachine);
    EXPECT_EQ(rootFromName(L"hkcu"), Root::CurrentUser);
    EXPECT_EQ(rootFromName(L"HKEY_CLASSES_ROOT"), Root::ClassesRoot);
    EXPECT_FALSE(rootFromName(L"HKEY_NOWHERE"));
    EXPECT_EQ(rootName(Root::Users), L"HKEY_USERS");
}
