// The registry value "Language": written only into the existing key, read
// back by the settings layer.

#include "ShellTestFolder.h"
#include "core/settings/UiLanguage.h"
#include "shell/LanguageRegistry.h"

#include <gtest/gtest.h>

using namespace shelltest;

TEST(LanguageRegistry, WritesOnlyIntoTheExistingKey)
{
    EXPECT_EQ(readRegistryLanguage(), 0);
    EXPECT_FALSE(writeRegistryLanguage(L"German"));
    EXPECT_FALSE(kvregistry::Registry().keyExists(kvregistry::Root::CurrentUser, L"SOFTWARE\\Korvane"));
    EXPECT_EQ(readRegistryLanguage(), 0);

    createLanguageKey();
    for (int id = 0; id < 9; ++id) {
        EXPECT_TRUE(writeRegistryLanguage(languageNameFromId(id)));
        EXPECT_EQ(readRegistryLanguage(), id);
    }
    EXPECT_TRUE(writeRegistryLanguage(L"german"));
    EXPECT_EQ(readRegistryLanguage(), 0) << "names match in their exact case only";
}
