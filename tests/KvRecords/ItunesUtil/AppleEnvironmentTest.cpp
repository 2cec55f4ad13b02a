// The Apple run environment over the registry stand-in and a folder of fake
// Apple libraries: the probes, the folders, PATH, the versions and init.

#include "ItunesUtil/AppleApiTables.h"
#include "ItunesUtil/AppleEnvironment.h"
#include "ItunesUtil/KvItunesRunEnvConfig.h"

#include "KvRegistry.h"
#include "WidePath.h"
#include "WideText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using kvregistry::Root;
using kvregistry::Value;
using kvregistry::View;
using recordtests::wide;
using testsupport::makeTempDir;

namespace {

// The keys are given without their root; setMachineString puts them under LocalMachine in the view
// the caller names.
const std::wstring SupportKey = L"SOFTWARE\\Apple Inc.\\Apple Application Support";
const std::wstring DeviceSupportKey = L"SOFTWARE\\Apple Inc.\\Apple Mobile Device Support";
const std::wstring UninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Each Store package is a subkey here, and its name alone carries version and bitness, so
// registerStorePackage writes no values.
const std::wstring PackagesKey =
    L"SOFTWARE\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\PackageRepository\\Packages";

// Gives each test an empty registry folder and paths for an Apple installation that does not exist
// until a helper creates it. Files, registered folders and registered programs are set up by
// separate helpers, so a test can leave out any one of them. PATH, the configuration object and
// the function tables belong to the process and are not reset here.
class AppleEnvironment : public testing::Test
{
protected:
    void SetUp() override { useFreshRegistry(); }

    // Each setup of a table of cases gets a registry of its own.
    void useFreshRegistry()
    {
        ::setenv("TESSARIN_REGISTRY_DIR", makeTempDir("registry").c_str(), 1);
        ::setenv("TESSARIN_OS_BITS", "64", 1);
    }

    // Makes a new object on each call, so no object is kept across a change of registry folder in
    // useFreshRegistry.
    kvregistry::Registry registry() const { return kvregistry::Registry(); }

    // A failed ASSERT leaves only this helper, not the test that called it. The key must be
    // created in the same view the value is written to.
    void setMachineString(const std::wstring& key, const std::wstring& name, const std::wstring& text,
                          View view = View::Default)
    {
        kvregistry::Registry r = registry();
        ASSERT_TRUE(r.createKey(Root::LocalMachine, key, view));
        ASSERT_TRUE(r.setValue(Root::LocalMachine, key, name, Value::string(text), view));
    }

    void installFiles()
    {
        fs::create_directories(supportDir);
        fs::create_directories(deviceDir);
        fs::copy_file(FAKE_APPLE_COREFOUNDATION, supportDir / "CoreFoundation.dll",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(FAKE_APPLE_MOBILEDEVICE, deviceDir / "iTunesMobileDevice.dll",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(FAKE_APPLE_AIRTRAFFICHOST, deviceDir / "AirTrafficHost.dll",
                      fs::copy_options::overwrite_existing);
    }

    // The two values differ in form: one is a folder with a final slash, the other the full path
    // of a library. The folder search has to reduce both to plain folders. Nothing here needs the
    // files to exist.
    void registerFolders()
    {
        setMachineString(SupportKey, L"InstallDir", wide(supportDir) + L"/");
        setMachineString(DeviceSupportKey + L"\\Shared", L"AirTrafficHostDLL", wide(deviceDir / "AirTrafficHost.dll"));
    }

    // An empty location leaves the InstallLocation value out altogether, which is not the same as
    // storing an empty string.
    void registerProgram(View view, const std::wstring& id, const std::wstring& name, const std::wstring& location)
    {
        setMachineString(UninstallKey + L"\\" + id, L"DisplayName", name, view);
        if (!location.empty())
            setMachineString(UninstallKey + L"\\" + id, L"InstallLocation", location, view);
    }

    void registerStorePackage(const std::wstring& name)
    {
        ASSERT_TRUE(registry().createKey(Root::LocalMachine, PackagesKey + L"\\" + name));
    }

    void installDesktop()
    {
        installFiles();
        registerFolders();
        registerProgram(View::Key32, L"{AAS}", L"Apple Application Support (32-bit)", wide(supportDir) + L"/");
    }

    // Members are initialised in the order they are declared, and each path is built from an
    // earlier one, so these lines must keep their order.
    const fs::path windows = makeTempDir("windows");
    const fs::path appleDir = windows / "Common Files" / "Apple";
    const fs::path supportDir = appleDir / "Apple Application Support";
    const fs::path deviceDir = appleDir / "Mobile Device Support";
};

} // namespace

TEST_F(AppleEnvironment, SupportIsPresentWithItsFilesAndADesktopOrStoreInstallation)
{
    struct Case
    {
        const char* what;
        bool files;
        bool desktopProgram;
        const wchar_t* storePackage;
        const char* bits;
        bool present;
    };
    // Files are always needed, and beside them a desktop program or a Store package of the
    // system's own bitness. The lower-case package name shows that case does not matter there, and
    // the last row that files with registered folders are not enough.
    const Case cases[] = {
        {"desktop installation", true, true, nullptr, "64", true},
        {"desktop installation without its files", false, true, nullptr, "64", false},
        {"Store package of this bitness", true, false, L"AppleInc.iTunes_12.9.1.0_X64__nzyj5cx40ttqa", "64", true},
        {"Store package of the other bitness", true, false, L"AppleInc.iTunes_12.9.1.0_x86__nzyj5cx40ttqa", "64",
         false},
        {"Store package on 32-bit Windows", true, false, L"appleinc.itunes_12.9.1.0_x86__nzyj5cx40ttqa", "32", true},
        {"files only", true, false, nullptr, "64", false},
    };
    for (const Case& c : cases) {
        // Without a new registry and an emptied folder, the program and files of the first row
        // would make later rows look installed.
        useFreshRegistry();
        fs::remove_all(appleDir);
        ::setenv("TESSARIN_OS_BITS", c.bits, 1);
        if (c.files)
            installFiles();
        // Done in every row, also the one without files, which shows that the probe looks at the
        // disk and does not trust the registered paths.
        registerFolders();
        if (c.desktopProgram)
            registerProgram(View::Key32, L"{AAS}", L"Apple Application Support (32-bit)", wide(supportDir));
        if (c.storePackage)
            registerStorePackage(c.storePackage);
        EXPECT_EQ(areAppleSupportFilesPresent(), c.files) << c.what;
        EXPECT_EQ(isAppleSupportPresent(), c.present) << c.what;
    }
}

TEST_F(AppleEnvironment, EachWantedProgramCountsOnceWhicheverViewHoldsIt)
{
    // Each entry holds a part of the name and a part of the location: Apple with Apple Application
    // Support matches the program registered below as Apple Application Support (32-bit).
    const std::vector<InstalledProgram> wanted = {{L"Apple", L"Apple Application Support"}, {L"iTunes", L"iTunes"}};
    std::vector<InstalledProgram> programs;
    EXPECT_EQ(listInstalledPrograms(32, programs), -1) << "no Uninstall key";
    EXPECT_FALSE(areProgramsInstalled(wanted));

    registerProgram(View::Key32, L"{A}", L"Apple Application Support (32-bit)", L"/c/Apple Application Support/");
    // The same program in the second view. Counting matches would now give two for two wanted
    // entries although iTunes is absent, so each wanted entry has to be found for itself.
    registerProgram(View::Key64, L"{A}", L"Apple Application Support (64-bit)", L"/c/Apple Application Support/");
    registerProgram(View::Key32, L"{N}", L"No location", L"");
    EXPECT_FALSE(areProgramsInstalled(wanted)) << "one program in two views is still one program";
    // The 32-bit view holds two programs by now, but the one without a location is not listed.
    ASSERT_EQ(listInstalledPrograms(32, programs), 0);
    EXPECT_EQ(programs, (std::vector<InstalledProgram>{
                            {L"Apple Application Support (32-bit)", L"/c/Apple Application Support/"}}));

    // Registered in the 64-bit view only, so the answer becomes true only if both views are
    // searched together.
    registerProgram(View::Key64, L"{I}", L"iTunes", L"/c/iTunes/");
    EXPECT_TRUE(areProgramsInstalled(wanted));
    EXPECT_FALSE(areProgramsInstalled({{L"itunes", L"iTunes"}})) << "names match with case";
    ::setenv("TESSARIN_OS_BITS", "32", 1);
    EXPECT_FALSE(areProgramsInstalled(wanted)) << "32-bit Windows has no 64-bit view";
    EXPECT_EQ(nativeBitness(), 32);
}

TEST_F(AppleEnvironment, FoldersExtendPathAndNameTheAppleRoot)
{
    CKvItunesRunEnvConfig& config = CKvItunesRunEnvConfig::instance();
    ::setenv("PATH", "/usr/bin", 1);
    // With nothing registered the search fails, and extendPath must then leave PATH exactly as it
    // was.
    EXPECT_FALSE(config.findAppleFolders());
    EXPECT_FALSE(config.extendPath());
    EXPECT_STREQ(std::getenv("PATH"), "/usr/bin");

    installDesktop();
    ASSERT_TRUE(config.findAppleFolders());
    EXPECT_EQ(config.appSupportDir(), wide(supportDir)) << "without the final slash";
    EXPECT_EQ(config.airTrafficHostDir(), wide(deviceDir));
    EXPECT_EQ(config.appleRootFolder(), wide(appleDir) + L"/");

    // Called twice on purpose: the folders are appended each time without a check for duplicates,
    // so PATH ends as /usr/bin followed by the support and device folders, twice over.
    ASSERT_TRUE(config.extendPath());
    ASSERT_TRUE(config.extendPath());
    const std::string folders = ":" + supportDir.string() + ":" + deviceDir.string();
    EXPECT_EQ(std::string(std::getenv("PATH")), "/usr/bin" + folders + folders);
}

TEST_F(AppleEnvironment, VersionsAreReadAgainUntilTheyAreRecorded)
{
    // The versions found are remembered for the process, so these checks need one in which none
    // has been read yet. An empty answer is not remembered, or the values set below would never be
    // seen.
    EXPECT_EQ(appleApplicationSupportVersion(), L"");
    EXPECT_EQ(appleMobileDeviceSupportVersion(), L"");
    EXPECT_EQ(iTunesVersion(), DefaultITunesVersion);

    // The two support versions are written to the 64-bit view, the iTunes version to the default
    // one.
    setMachineString(SupportKey, L"Version", L"8.7.0.2", View::Key64);
    setMachineString(DeviceSupportKey, L"Version", L"14.5.0.7", View::Key64);
    setMachineString(L"SOFTWARE\\Apple Computer, Inc.\\iTunes", L"Version", L"12.9.5.7");
    EXPECT_EQ(appleApplicationSupportVersion(), L"8.7.0.2");
    EXPECT_EQ(appleMobileDeviceSupportVersion(), L"14.5.0.7");
    EXPECT_EQ(iTunesVersion(), "12.9.5.7");

    setMachineString(SupportKey, L"Version", L"9.0", View::Key64);
    EXPECT_EQ(appleApplicationSupportVersion(), L"8.7.0.2") << "a version read stays";
}

TEST_F(AppleEnvironment, InitBindsTheThreeTablesFromTheRegisteredFolders)
{
    CKvItunesRunEnvConfig& config = CKvItunesRunEnvConfig::instance();
    // A failed init must leave no table bound.
    EXPECT_FALSE(config.init()) << "no Apple software";
    EXPECT_FALSE(CoreFoundationApi::instance().isBound());

    installDesktop();
    ::setenv("PATH", "/usr/bin", 1);
    // PATH was just cut down to a folder without these libraries, so the device library can be
    // found only through the folders init adds.
    ASSERT_TRUE(config.init());
    EXPECT_TRUE(CoreFoundationApi::instance().isBound());
    EXPECT_TRUE(MobileDeviceApi::instance().isBound()) << "found through the extended PATH";
    EXPECT_TRUE(AirTrafficHostApi::instance().isBound());
    EXPECT_EQ(AppleApiTable::libraryFolder(), L"") << "the library folder is reset";

    // Reports success although one of the three tables stays bound; a caller must not take it to
    // mean that every library is released.
    EXPECT_TRUE(config.uninit());
    EXPECT_FALSE(CoreFoundationApi::instance().isBound());
    EXPECT_FALSE(AirTrafficHostApi::instance().isBound());
    EXPECT_TRUE(MobileDeviceApi::instance().isBound()) << "unbound at exit";
}
