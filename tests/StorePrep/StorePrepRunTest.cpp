// StorePrep run as a program from a folder of its own, against a registry,
// a Store package folder and fake explorer.exe of the test.
#include "KvRegistry.h"
#include "support/ChildProcess.h"
#include "support/OtherUser.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using kvregistry::Root;
using kvregistry::Value;
using kvregistry::View;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

// Runs StorePrep as a child process and judges each run by its exit code, the files it copies, the
// impl.reg it writes, the registry afterwards and the call recorded by a fake explorer.exe. The
// fixture first lays out a Windows 10 machine on which the run succeeds; the tests then change one
// or more parts of it and run the program again. The child is steered through the environment, the
// files next to its own copy and the registry, so all of these must be in place before run().
// Tests that walk a table of cases clear the registry and, where it matters, the copy target
// between cases, because one fixture serves the whole table.
const std::wstring PackagesKey =
    L"SOFTWARE\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\PackageRepository\\Packages";
const std::wstring UninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Goes into the INI as UWPITUEXE and is expected back unchanged as the argument of explorer.exe.
const std::string StoreAppArgument = "shell:AppsFolder\\AppleInc.iTunes_nzyj5cx40ttqa!iTunes";
// Relative to the package folder. The package root holds another CoreFoundation.dll, the 32-bit
// one, so the two must not be mixed up.
const char* const CoreFoundation64 = "VFS/ProgramFilesCommonX86/Apple/Apple Application Support/CoreFoundation.dll";

// A program started under another name, ended with the test.
class RunningProcess
{
public:
    // The process gets its name from the link, not from the program behind it, so the link must
    // exist before the start. The argument "60" suits /bin/sleep, which then ends by itself after
    // a minute.
    RunningProcess(const fs::path& program, const fs::path& folder, const std::string& name)
    {
        fs::create_directories(folder);
        m_link = folder / name;
        fs::create_symlink(program, m_link);
        m_pid = testsupport::startProgram(m_link, {"60"});
    }
    ~RunningProcess()
    {
        // The signal comes first because sleep would otherwise keep the wait going for the rest of
        // its 60 seconds.
        kill(m_pid, SIGTERM);
        testsupport::waitProgram(m_pid);
    }
    // A copy would end and wait for the same process a second time.
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

private:
    fs::path m_link;
    int m_pid = -1;
};

// GoogleTest builds a new fixture object for each test, so each test works in a temporary folder
// of its own.
class StorePrepRun : public testing::Test
{
protected:
    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order of their declaration.
    const fs::path root = testsupport::makeTempDir("storeprep");
    const fs::path tool = root / "tool";
    const fs::path package = root / "package";
    const fs::path fakeBin = root / "fakebin";
    const fs::path dest = root / "dest";
    const fs::path trace = root / "explorer.trace";
    // Unique, so that parallel tests do not see each other's processes.
    const std::string processName = "StoreProc-" + std::to_string(getpid()) + ".exe";
    // The copy inside the tool folder, set in SetUp. The INI, the copy list and the registry
    // template are written next to it.
    fs::path storePrep;
    // The tests both arrange the registry and read the program's changes back through this object.
    kvregistry::Registry registry;

    void SetUp() override
    {
        // A copy is run rather than the built program, so that the files beside it belong to this
        // test alone.
        storePrep = testsupport::copyProgram(testsupport::suiteProgram("StorePrep"), tool);
        fs::create_directories(fakeBin);
        fs::create_symlink(testsupport::testProgram("fake_program"), fakeBin / "explorer.exe");
        const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        // The order decides which program is found: the fake explorer.exe first, then the folder
        // of the suite's regedit.exe, then the PATH from before. The child inherits this value.
        setenv("PATH",
               (fakeBin.string() + ":" + testsupport::suiteProgram("regedit.exe").parent_path().string() + ":" + path)
                   .c_str(),
               1);
        // The fake program writes its call here. Nothing else creates the file, so tests take its
        // absence as proof that explorer.exe was not started.
        setenv("TESSARIN_FAKE_TRACE", trace.c_str(), 1);
        prepareStoreWindows();
    }

    // Windows 10 with a complete 64-bit Store package, a redirect INI, a copy
    // list and a registry template.
    void prepareStoreWindows()
    {
        // SetUp calls this once, and EveryFailingStepEndsWithMinusOne calls it again for each
        // case, so every step here has to work over what an earlier call left behind.
        setWindowsMajor(10);
        makePackage(package, true);
        registerPackage(L"AppleInc.iTunes_12.10.11.0_x64__nzyj5cx40ttqa", package);
        const std::string variables = "COPYXML={%SELFDIR%}/copy.xml\n"
                                      "REGTEMP={%SELFDIR%}/regtemp.reg\n"
                                      "UWPAPPLEMDP="
                                      + processName
                                      + "\n"
                                        "UWPITUEXE="
                                      + StoreAppArgument
                                      + "\n"
                                        "DEST="
                                      + dest.string() + "\n";
        // Both sections get the same variables, so a run on 32-bit Windows differs only in the
        // package it accepts and the part of the copy list it uses.
        writeIni("[StrEqual64]\n" + variables + "[StrEqual32]\n" + variables);
        // The two lists copy to different folders, AMDS32 and x86, so the folder that appears
        // under dest tells which list was carried out.
        writeFileBytes(tool / "copy.xml", "<?xml version=\"1.0\"?>\n<COPY>\n"
                                          "  <COPY64><FileCopy><src>{%UWPItunes%}/AMDS32/AirTrafficHost.dll</src>"
                                          "<dstDir>{%DEST%}/AMDS32</dstDir></FileCopy></COPY64>\n"
                                          "  <COPY32><FileCopy><src>{%UWPItunes%}/CoreFoundation.dll</src>"
                                          "<dstDir>{%DEST%}/x86</dstDir></FileCopy></COPY32>\n"
                                          "</COPY>\n");
        // The template has plain line feeds, an empty line after the header and a single backslash
        // before AMDS32. The first test checks what becomes of each of them.
        writeFileBytes(tool / "regtemp.reg",
                       "Windows Registry Editor Version 5.00\n\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apple Inc.\\Apple Mobile Device Support\\Shared]\n"
                       "\"AirTrafficHostDLL\"=\"{%DEST%}/AMDS32/AirTrafficHost.dll\"\n"
                       "\"Package\"=\"{%UWPItunes%}\\AMDS32\"\n");
    }

    // Replaces the whole file, so a caller that wants to change one line has to read the text
    // first and write all of it back.
    void writeIni(const std::string& text) { writeFileBytes(tool / "setupPrep_redirect.ini", text); }

    void setWindowsMajor(uint32_t major)
    {
        const std::wstring key = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
        // The version is written to the 64-bit view; the case that removes the version has to
        // delete it from the same view.
        registry.createKey(Root::LocalMachine, key, View::Key64);
        registry.setValue(Root::LocalMachine, key, L"CurrentMajorVersionNumber", Value::dword(major), View::Key64);
    }

    static void makePackage(const fs::path& folder, bool complete)
    {
        writeFileBytes(folder / CoreFoundation64, "cf64");
        writeFileBytes(folder / "CoreFoundation.dll", "cf32");
        // An incomplete package lacks just this file; both CoreFoundation.dll files are there
        // either way.
        if (complete)
            writeFileBytes(folder / "AMDS32" / "AirTrafficHost.dll", "ath");
    }

    void registerPackage(const std::wstring& name, const fs::path& folder)
    {
        const std::wstring key = PackagesKey + L"\\" + name;
        registry.createKey(Root::LocalMachine, key);
        registry.setValue(Root::LocalMachine, key, L"Path", Value::string(folder.wstring()));
    }

    // The registry values and files of the desktop Apple support; the
    // uninstall entry goes into the given view.
    void installDesktopSupport(View uninstallView,
                               const std::wstring& displayName = L"Apple Application Support (64-bit)")
    {
        const fs::path support = root / "desktop" / "Apple Application Support";
        writeFileBytes(support / "CoreFoundation.dll", "cf");
        writeFileBytes(root / "desktop" / "AirTrafficHost.dll", "ath");
        const std::wstring appSupport = L"SOFTWARE\\Apple Inc.\\Apple Application Support";
        registry.createKey(Root::LocalMachine, appSupport);
        registry.setValue(Root::LocalMachine, appSupport, L"InstallDir", Value::string(support.wstring()));
        const std::wstring shared = L"SOFTWARE\\Apple Inc.\\Apple Mobile Device Support\\Shared";
        registry.createKey(Root::LocalMachine, shared);
        registry.setValue(Root::LocalMachine, shared, L"AirTrafficHostDLL",
                          Value::string((root / "desktop" / "AirTrafficHost.dll").wstring()));
        const std::wstring entry = UninstallKey + L"\\{A1B2}";
        // The Uninstall key itself exists in the 32-bit view whatever view is asked for. With
        // View::Key64 it stays empty there, so only a look into the 64-bit view can find the
        // entry.
        registry.createKey(Root::LocalMachine, UninstallKey, View::Key32);
        registry.createKey(Root::LocalMachine, entry, uninstallView);
        registry.setValue(Root::LocalMachine, entry, L"DisplayName", Value::string(displayName), uninstallView);
        registry.setValue(Root::LocalMachine, entry, L"InstallLocation", Value::string(support.wstring()),
                          uninstallView);
    }

    // An exit status keeps only the low eight bits on POSIX systems, so a program that ends with
    // -1 is seen here as 255.
    int run() { return testsupport::runProgram(storePrep, {}); }

    // The temporary folder is looked up at each call and follows TMPDIR, so the result changes
    // once a test sets that variable.
    static fs::path implReg() { return fs::temp_directory_path() / "Tessarin" / "InstallProc" / "impl.reg"; }

    bool imported() const
    {
        // Looks for the key alone, not its values. installDesktopSupport creates the same key, so
        // the answer says nothing about an import after that call.
        return registry.keyExists(Root::LocalMachine, L"SOFTWARE\\Apple Inc.\\Apple Mobile Device Support\\Shared");
    }

    // explorer.exe runs on its own; wait until it has recorded its call.
    std::string explorerCall() const
    {
        // The line feed ends a recorded call, so waiting for it avoids reading half a line. The
        // limit is 500 rounds of 20 ms, about 10 seconds; after that the text found so far is
        // returned and the caller's comparison fails.
        for (int i = 0; i < 500 && readFileBytes(trace).find('\n') == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return readFileBytes(trace);
    }
};

} // namespace

TEST_F(StorePrepRun, PreparesTheStorePackageAndStartsTheStoreApplication)
{
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(readFileBytes(dest / "AMDS32" / "AirTrafficHost.dll"), "ath");
    // Only the COPY32 list creates x86, so its absence shows that the 64-bit run left that list
    // alone.
    EXPECT_FALSE(fs::exists(dest / "x86"));
    // The variables are filled in, the lines end in CR LF and the empty line is gone. The one
    // backslash of the template is doubled, as .reg syntax demands inside quotes, and the import
    // below turns it back into one.
    EXPECT_EQ(readFileBytes(implReg()),
              "Windows Registry Editor Version 5.00\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apple Inc.\\Apple Mobile Device Support\\Shared]\r\n"
              "\"AirTrafficHostDLL\"=\""
                  + dest.string()
                  + "/AMDS32/AirTrafficHost.dll\"\r\n"
                    "\"Package\"=\""
                  + package.string() + "\\\\AMDS32\"\r\n");
    const std::wstring shared = L"SOFTWARE\\Apple Inc.\\Apple Mobile Device Support\\Shared";
    EXPECT_EQ(registry.stringValue(Root::LocalMachine, shared, L"Package"), package.wstring() + L"\\AMDS32");
    EXPECT_EQ(explorerCall(), (fakeBin / "explorer.exe").string() + "\t" + StoreAppArgument + "\n");
}

TEST_F(StorePrepRun, LinkAnotherUserPlantedForImplRegIsNotFollowed)
{
    if (!testsupport::OtherUser::available())
        GTEST_SKIP() << "needs root to act as a second user";
    const fs::path shared = testsupport::makeSharedTempDir();
    const testsupport::VictimFolder victim;
    const fs::path folder = shared / "Tessarin" / "InstallProc";
    // The other user owns both folder levels and puts links under the final name and under the
    // .partial name, so following either one would change the victim file.
    ASSERT_TRUE(testsupport::OtherUser::does([&] {
        return testsupport::plantFolder(shared / "Tessarin") && testsupport::plantFolder(folder)
               && testsupport::plantLink(victim.file(), folder / "impl.reg.partial")
               && testsupport::plantLink(victim.file(), folder / "impl.reg");
    }));
    // Set only now, after the fixture has made its own folder, so that just the run below uses the
    // shared one.
    setenv("TMPDIR", shared.c_str(), 1);

    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(victim.untouched());
    EXPECT_TRUE(imported());
    // The run is expected to use a folder that carries its own user id instead, for root
    // Tessarin-0.
    const fs::path own = shared / ("Tessarin-" + std::to_string(::geteuid())) / "InstallProc" / "impl.reg";
    EXPECT_NE(readFileBytes(own).find("AirTrafficHostDLL"), std::string::npos);
}

TEST_F(StorePrepRun, RunningProcessNeedsNoStart)
{
    fs::remove(fakeBin / "explorer.exe"); // a start would now fail the run
    std::string ini = readFileBytes(tool / "setupPrep_redirect.ini");
    // The INI names the process in capitals while it runs under its mixed-case name, so the run
    // succeeds only if the comparison ignores case.
    std::string upper = processName;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Ends because processName contains small letters: each replacement removes one match and the
    // capitals cannot match again.
    for (auto at = ini.find(processName); at != std::string::npos; at = ini.find(processName))
        ini.replace(at, processName.size(), upper);
    writeIni(ini);

    RunningProcess running("/bin/sleep", root / "proc", processName);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(fs::exists(dest / "AMDS32" / "AirTrafficHost.dll"));
    EXPECT_TRUE(imported());
}

TEST_F(StorePrepRun, DesktopAppleSupportEndsWithOneAndChangesNothing)
{
    installDesktopSupport(View::Key32);
    // An old Windows and a missing INI would each end a run with 255. Exit code 1 therefore shows
    // that the desktop support is looked for before either of them matters.
    setWindowsMajor(6);
    fs::remove(tool / "setupPrep_redirect.ini");
    EXPECT_EQ(run(), 1);
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_FALSE(fs::exists(implReg()));
    EXPECT_FALSE(fs::exists(trace));
}

TEST_F(StorePrepRun, DesktopDetectionReadsUninstallEntriesOfBothViews)
{
    // Every case runs on Windows version 6, where a run that finds no desktop support fails with
    // 255. Code 1 can thus only come from the detection: the 64-bit view counts on 64-bit Windows
    // alone, and the display name must match in case.
    const struct
    {
        const char* name;
        View view;
        std::wstring displayName;
        const char* bits;
        int exitCode;
    } cases[] = {
        {"64-bit entry on 64-bit Windows", View::Key64, L"Apple Application Support (64-bit)", "64", 1},
        {"64-bit entry on 32-bit Windows", View::Key64, L"Apple Application Support (64-bit)", "32", 255},
        {"lower-case display name", View::Key32, L"apple application support", "64", 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the package that SetUp registered and the uninstall entry of the case before,
        // which might sit in the other view.
        fs::remove_all(registry.storeDir());
        setWindowsMajor(6);
        installDesktopSupport(c.view, c.displayName);
        setenv("TESSARIN_OS_BITS", c.bits, 1);
        EXPECT_EQ(run(), c.exitCode);
    }
}

TEST_F(StorePrepRun, StorePackageMustMatchTheBitnessAndBeComplete)
{
    const fs::path other = root / "other-package";
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        const char* bits;
        int exitCode;
    } cases[] = {
        {"only an x86 package on 64-bit Windows",
         [&] { registerPackage(L"AppleInc.iTunes_12.10.11.0_x86__nzyj5cx40ttqa", package); }, "64", 255},
        {"an x86 package on 32-bit Windows",
         [&] { registerPackage(L"appleinc.itunes_12.10.11.0_X86__nzyj5cx40ttqa", package); }, "32", 0},
        {"an x64 package on 32-bit Windows",
         [&] { registerPackage(L"AppleInc.iTunes_12.10.11.0_x64__nzyj5cx40ttqa", package); }, "32", 255},
        {"the first package is incomplete, the second would do",
         [&] {
             // The first matching package decides. It lacks AirTrafficHost.dll, and the run fails
             // instead of going on to the complete second one.
             makePackage(other, false);
             registerPackage(L"AppleInc.iTunes_12.1_x64__a", other);
             registerPackage(L"AppleInc.iTunes_12.2_x64__b", package);
         },
         "64", 255},
        {"no package", [] {}, "64", 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the x64 package registered by SetUp, so that each case sees only what its
        // arrange step registers. The package files stay on disk.
        fs::remove_all(registry.storeDir());
        fs::remove_all(dest);
        setWindowsMajor(10);
        c.arrange();
        setenv("TESSARIN_OS_BITS", c.bits, 1);
        EXPECT_EQ(run(), c.exitCode);
        // A refused package must leave no trace under dest, so the check has to come before the
        // first copy.
        EXPECT_EQ(fs::exists(dest), c.exitCode == 0);
    }
}

TEST_F(StorePrepRun, EveryFailingStepEndsWithMinusOne)
{
    // Drops the key's line from both sections. The "=" is part of the comparison, so a longer key
    // that starts the same way is kept.
    const auto removeLine = [this](const std::string& key) {
        std::istringstream in(readFileBytes(tool / "setupPrep_redirect.ini"));
        std::string kept, line;
        while (std::getline(in, line)) {
            if (line.rfind(key + "=", 0) != 0)
                kept += line + "\n";
        }
        writeIni(kept);
    };
    // The two flags tell how far a run got. Files are copied first, then the registry is imported,
    // then the process is dealt with: a missing REGTEMP gives true and false, a missing UWPITUEXE
    // true and true.
    const struct
    {
        const char* name;
        std::function<void()> breakIt;
        bool copied;
        bool imported;
    } cases[] = {
        {"Windows 8.1", [&] { setWindowsMajor(6); }, false, false},
        {"no Windows version recorded",
         [&] { registry.deleteKey(Root::LocalMachine, L"SOFTWARE\\Microsoft\\Windows NT", View::Key64); }, false,
         false},
        {"redirect INI missing", [&] { fs::remove(tool / "setupPrep_redirect.ini"); }, false, false},
        {"redirect INI malformed", [&] { writeIni("[StrEqual64]\nCOPYXML=a\nCOPYXML=b\n"); }, false, false},
        {"COPYXML missing", [&] { removeLine("COPYXML"); }, false, false},
        {"copy list malformed", [&] { writeFileBytes(tool / "copy.xml", "<COPY><COPY64>"); }, false, false},
        {"copy source missing", [&] { fs::remove(package / "AMDS32" / "AirTrafficHost.dll"); }, false, false},
        {"REGTEMP missing", [&] { removeLine("REGTEMP"); }, true, false},
        {"template missing", [&] { fs::remove(tool / "regtemp.reg"); }, true, false},
        {"template rejected by regedit", [&] { writeFileBytes(tool / "regtemp.reg", "[HKEY_CURRENT_USER\\x]\n"); },
         true, false},
        {"UWPAPPLEMDP missing", [&] { removeLine("UWPAPPLEMDP"); }, true, true},
        {"UWPITUEXE missing", [&] { removeLine("UWPITUEXE"); }, true, true},
        {"explorer.exe not on PATH", [&] { fs::remove(fakeBin / "explorer.exe"); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(registry.storeDir());
        fs::remove_all(dest);
        // The last case deletes the explorer.exe link and the others leave it. Starting from an
        // empty folder suits both, since create_symlink throws if the link is already there.
        fs::remove_all(fakeBin);
        fs::create_directories(fakeBin);
        fs::create_symlink(testsupport::testProgram("fake_program"), fakeBin / "explorer.exe");
        prepareStoreWindows();
        // Must follow prepareStoreWindows, which rewrites the INI, the copy list, the template and
        // the package and would undo the damage.
        c.breakIt();
        EXPECT_EQ(run(), 255);
        EXPECT_EQ(fs::exists(dest / "AMDS32" / "AirTrafficHost.dll"), c.copied);
        EXPECT_EQ(imported(), c.imported);
    }
    // Checked once for the whole table, since no case may get as far as starting explorer.exe.
    EXPECT_FALSE(fs::exists(trace));
}
