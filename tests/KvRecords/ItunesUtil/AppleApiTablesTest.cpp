// The Apple function tables bound against small test libraries: a library
// with the key export, one without it, a missing one, and where libraries
// are looked for.

#include "ItunesUtil/AppleApiTables.h"

#include "WideText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using testsupport::makeTempDir;

// Follows one table through its life: unbound, bound to a small library, bound again, unbound and
// bound once more under the same library name.
TEST(AppleApiTables, BindLooksUpEveryListedExportAndUnbindClearsThem)
{
    // The table is a shared instance, so the default name and the empty entry checked below hold
    // only while nothing in the process has renamed or bound it.
    CoreFoundationApi& table = CoreFoundationApi::instance();
    EXPECT_EQ(table.exportNames().size(), 75u);
    EXPECT_EQ(MobileDeviceApi::instance().exportNames().size(), 78u);
    EXPECT_EQ(AirTrafficHostApi::instance().exportNames().size(), 22u);
    EXPECT_EQ(table.libraryName(), "CoreFoundation.dll");
    EXPECT_EQ(table.entry("CFRelease"), nullptr) << "unbound";

    table.setLibraryName(FAKE_APPLE_COREFOUNDATION);
    ASSERT_TRUE(table.bind());
    EXPECT_TRUE(table.isBound());
    EXPECT_NE(table.entry("CFRelease"), nullptr);
    EXPECT_EQ(table.entry("CFArrayGetCount"), nullptr) << "an export the library lacks stays null";
    EXPECT_EQ(table.entry("NotAnAppleExport"), nullptr);
    const auto* constant = static_cast<const int*>(table.entry("kCFBooleanTrue"));
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(*constant, 1) << "data exports are read through their entry";
    // The caller supplies the signature, and a wrong one would not be noticed by the compiler. The
    // test library returns its argument, so getting the same pointer back proves the call arrived
    // there.
    const auto makeString = table.function<const void* (*)(const char*)>("__CFStringMakeConstantString");
    const char* text = "key";
    EXPECT_EQ(makeString(text), text);
    EXPECT_TRUE(table.bind()) << "binding again keeps the table";

    EXPECT_TRUE(table.unbind());
    EXPECT_FALSE(table.isBound());
    EXPECT_EQ(table.entry("CFRelease"), nullptr) << "no entry points into an unloaded library";
    EXPECT_TRUE(table.bind());
}

TEST(AppleApiTables, AMissingLibraryOrKeyExportLeavesTheTableUnbound)
{
    CoreFoundationApi& table = CoreFoundationApi::instance();
    // An absolute path that does not exist, a bare name that has to be searched for, and a library
    // that loads but lacks the key export. PATH is pointed at an empty folder so that the bare
    // name cannot find an installed copy.
    const std::string cases[] = {"/nowhere/CoreFoundation.dll", "CoreFoundation.dll",
                                 FAKE_APPLE_COREFOUNDATION_WITHOUT_KEY};
    ::setenv("PATH", makeTempDir("empty").c_str(), 1);
    for (const std::string& library : cases) {
        table.setLibraryName(library);
        EXPECT_FALSE(table.bind()) << library;
        EXPECT_FALSE(table.isBound()) << library;
        EXPECT_EQ(table.entry("CFRelease"), nullptr) << library << ": nothing half-bound stays";
    }
}

TEST(AppleApiTables, LibrariesAreLookedForInTheLibraryFolderThenOnPath)
{
    const fs::path libraryFolder = makeTempDir("dll");
    const fs::path pathFolder = makeTempDir("path");
    fs::copy_file(FAKE_APPLE_MOBILEDEVICE, libraryFolder / "iTunesMobileDevice.dll");
    // This library lies only in the folder on PATH. The list set next also has a missing folder
    // and an empty item in front of it, and the search must get past both.
    fs::copy_file(FAKE_APPLE_AIRTRAFFICHOST, pathFolder / "AirTrafficHost.dll");
    ::setenv("PATH", ("/nowhere::" + pathFolder.string()).c_str(), 1);

    MobileDeviceApi& device = MobileDeviceApi::instance();
    AirTrafficHostApi& airTraffic = AirTrafficHostApi::instance();
    EXPECT_FALSE(device.bind()) << "not on PATH";
    AppleApiTable::setLibraryFolder(widetext::fromUtf8(libraryFolder.string()));
    EXPECT_TRUE(device.bind());
    EXPECT_NE(device.entry("AMDeviceNotificationSubscribe"), nullptr);
    // The library folder is shared by the tables, so it is cleared to make the next bind depend on
    // PATH alone.
    AppleApiTable::setLibraryFolder({});
    EXPECT_TRUE(airTraffic.bind());
    EXPECT_NE(airTraffic.entry("ATHostConnectionReadMessage"), nullptr);
}
