/*
 * Registry templates are expanded with values loaded through CRedirectIni and then applied in one
 * of two ways: import mode writes impl.reg below the temporary folder and hands it to regedit.exe,
 * while direct mode writes keys and values itself. The fixture loads the values and puts the
 * suite's regedit.exe on PATH before each of its tests. Results are read back from impl.reg or
 * through the registry object. Tests that need another PATH or TMPDIR set it before the call they
 * examine.
 */
#include "KvRegistry.h"
#include "RedirectIni.h"
#include "RegTemplate.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using kvregistry::Root;
using kvregistry::View;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

class RegTemplateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CRedirectIni::load("", {{"UWPItunes", "C:\\P"}, {"EMPTY", ""}});
        // PATH may be unset, and building a string from the null pointer getenv then returns would
        // be undefined behaviour.
        const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The suite's folder goes in front, so its regedit.exe is found before any other program
        // of that name on PATH.
        setenv("PATH", (testsupport::suiteProgram("regedit.exe").parent_path().string() + ":" + path).c_str(), 1);
    }

    // The path is worked out on each call, so it follows a TMPDIR that a test has changed in the
    // meantime.
    static fs::path implReg() { return fs::temp_directory_path() / "Tessarin" / "InstallProc" / "impl.reg"; }

    static std::string writeTemplate(const std::string& text)
    {
        const fs::path path = testsupport::makeTempDir("template") / "regtemp.reg";
        writeFileBytes(path, text);
        return path.string();
    }

    kvregistry::Registry registry;
};

const char* const ImportTemplate = "Windows Registry Editor Version 5.00\n"
                                   "\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apple Inc.\\Apple Mobile Device Support]\n"
                                   "\"InstallDir\"=\"{%UWPItunes%}\\AMDS32\\\"\n"
                                   "\"Version\"=dword:0000000c\n"
                                   "[HKEY_CURRENT_USER\\Software\\Tessarin\\Store]\n"
                                   "@=\"{%UWPItunes%}\"\n";

} // namespace

// Each .template file has its expected output beside it under the same stem, so x.template is
// compared with x.impl.reg byte for byte.
TEST_F(RegTemplateTest, WritesImplRegExactlyForEachTemplate)
{
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(STOREPREP_TEMPLATE_DIR)) {
        if (entry.path().extension() != ".template")
            continue;
        ++cases;
        SCOPED_TRACE(entry.path().filename().string());
        fs::path golden = entry.path();
        golden.replace_extension(".impl.reg");
        // Every template is written to the same impl.reg, so the result has to be compared before
        // the next pass replaces it.
        const std::string written = writeExpandedRegFile(entry.path().string());
        ASSERT_EQ(written, implReg().string());
        EXPECT_EQ(readFileBytes(written), readFileBytes(golden));
    }
    // Without this count an empty or wrong template folder would pass, since the loop would check
    // nothing. Adding a template means raising the number.
    EXPECT_EQ(cases, 5);
    EXPECT_EQ(fs::directory_iterator(implReg().parent_path())->path(), implReg());
}

TEST_F(RegTemplateTest, ImportsThroughRegeditIntoTheRegistry)
{
    ASSERT_EQ(applyRegTemplate(writeTemplate(ImportTemplate), RegTemplateImport), 0);
    const std::wstring apple = L"SOFTWARE\\Apple Inc.\\Apple Mobile Device Support";
    EXPECT_EQ(registry.stringValue(Root::LocalMachine, apple, L"InstallDir"), L"C:\\P\\AMDS32\\");
    // The template gives the number in hexadecimal, and 0000000c is 12.
    EXPECT_EQ(registry.dwordValue(Root::LocalMachine, apple, L"Version"), 12u);
    EXPECT_EQ(registry.stringValue(Root::CurrentUser, L"Software\\Tessarin\\Store", L""), L"C:\\P");
    EXPECT_TRUE(fs::exists(implReg()));
}

TEST_F(RegTemplateTest, TemporaryFolderWithBlanksReachesRegeditWhole)
{
    const fs::path blanks = testsupport::makeTempDir("temp with blanks");
    // The path of impl.reg now contains blanks. If it were split at them on the way to the child
    // process, regedit would look for a file that does not exist and the import would fail.
    setenv("TMPDIR", blanks.c_str(), 1);
    ASSERT_EQ(importRegTemplateWithRegedit(writeTemplate(ImportTemplate)), 0);
    EXPECT_TRUE(fs::exists(blanks / "Tessarin" / "InstallProc" / "impl.reg"));
    EXPECT_EQ(registry.stringValue(Root::CurrentUser, L"Software\\Tessarin\\Store", L""), L"C:\\P");
}

TEST_F(RegTemplateTest, FailedImportsGiveMinusOne)
{
    // regedit.exe rejects a file without the registry header.
    EXPECT_EQ(importRegTemplateWithRegedit(writeTemplate("[HKEY_CURRENT_USER\\Software\\X]\n\"a\"=\"b\"\n")), 1);
    EXPECT_EQ(applyRegTemplate(writeTemplate("[HKEY_CURRENT_USER\\Software\\X]\n"), RegTemplateImport), -1);
    EXPECT_FALSE(registry.keyExists(Root::CurrentUser, L"Software\\X"));

    // Earlier calls may have left the file behind. Removing it makes the later existence checks
    // show that an unreadable template or an unknown mode does not write it.
    fs::remove(implReg());
    EXPECT_EQ(applyRegTemplate((testsupport::makeTempDir("none") / "missing.reg").string(), RegTemplateImport), -1);
    EXPECT_EQ(applyRegTemplate("", RegTemplateImport), -1);
    EXPECT_FALSE(fs::exists(implReg()));

    // Another mode does nothing.
    EXPECT_EQ(applyRegTemplate(writeTemplate(ImportTemplate), 3), 0);
    EXPECT_FALSE(fs::exists(implReg()));
}

TEST_F(RegTemplateTest, MissingRegeditIsAnError)
{
    // PATH is replaced and not extended, which also hides the folder added by SetUp. A program
    // that cannot be started gives an exception, unlike one that runs and fails, which gives -1.
    setenv("PATH", testsupport::makeTempDir("emptybin").c_str(), 1);
    EXPECT_THROW(applyRegTemplate(writeTemplate(ImportTemplate), RegTemplateImport), std::exception);
}

TEST_F(RegTemplateTest, FolderForImplRegThatCannotBeMadeIsAnError)
{
    const fs::path blocked = testsupport::makeTempDir("blocked");
    // A regular file holds the name of the product folder, so nothing can be created below it, and
    // the error reaches the caller as an exception.
    writeFileBytes(blocked / "Tessarin", "a file where the folder belongs");
    setenv("TMPDIR", blocked.c_str(), 1);
    EXPECT_THROW(writeExpandedRegFile(writeTemplate(ImportTemplate)), fs::filesystem_error);
}

TEST_F(RegTemplateTest, DirectModeWritesTheSixtyFourBitView)
{
    // Each line tries one rule of the direct parser. A value before the first key is dropped.
    // Quotes around names and values go, but blanks inside a quoted name stay. Plain numbers are
    // decimal and dword: is hexadecimal. A repeated name takes the later value, even of another
    // type. Lines that fit no form are skipped. The last key has no key line after it, so its
    // values must also be written when the text ends.
    const std::string text = "REGEDIT4\n"
                             "\"Dropped\"=\"before any key\"\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Direct]\n"
                             "\"Text\"=\"{%UWPItunes%}\\bin\"\n"
                             "\" Quoted \" = \"\"twice\"\"\n"
                             "\"Number\"=42\n"
                             "\"Negative\"=-1\n"
                             "\"Hex\"=dword:0000001f\n"
                             "\"Garbage\"=hex:01,02\n"
                             "\"Changed\"=\"text first\"\n"
                             "\"Changed\"=7\n"
                             "plain line\n"
                             "[HKEY_CURRENT_USER\\Software\\Empty]\n"
                             "[HKLM\\SOFTWARE\\ShortRoot]\n"
                             "\"Lost\"=\"1\"\n"
                             "[HKEY_CURRENT_USER\\Software\\Last]\n"
                             "\"End\"=\"written at the end\"\n";
    EXPECT_EQ(applyRegTemplate(writeTemplate(text), RegTemplateDirect), 0);

    const std::wstring key = L"SOFTWARE\\Direct";
    // The six names are Text, Quoted with its blanks, Number, Negative, Hex and Changed. Garbage
    // is missing because hex: data is not supported here.
    EXPECT_EQ(registry.valueNames(Root::LocalMachine, key, View::Key64).size(), 6u);
    EXPECT_EQ(registry.stringValue(Root::LocalMachine, key, L"Text", View::Key64), L"C:\\P\\bin");
    EXPECT_EQ(registry.stringValue(Root::LocalMachine, key, L" Quoted ", View::Key64), L"twice");
    EXPECT_EQ(registry.dwordValue(Root::LocalMachine, key, L"Number", View::Key64), 42u);
    // A negative number is stored as its 32-bit two's complement, so -1 becomes 0xFFFFFFFF.
    EXPECT_EQ(registry.dwordValue(Root::LocalMachine, key, L"Negative", View::Key64), 0xFFFFFFFFu);
    EXPECT_EQ(registry.dwordValue(Root::LocalMachine, key, L"Hex", View::Key64), 31u);
    EXPECT_EQ(registry.dwordValue(Root::LocalMachine, key, L"Changed", View::Key64), 7u);
    // The two views hold separate keys for this path, so a write through the wrong one would show
    // up here.
    EXPECT_FALSE(registry.keyExists(Root::LocalMachine, key, View::Key32));
    // A key line without values is enough to create the key.
    EXPECT_TRUE(registry.keyExists(Root::CurrentUser, L"Software\\Empty", View::Key64));
    EXPECT_FALSE(registry.keyExists(Root::LocalMachine, L"SOFTWARE\\ShortRoot", View::Key64));
    EXPECT_EQ(registry.stringValue(Root::CurrentUser, L"Software\\Last", L"End", View::Key64), L"written at the end");

    // A template that cannot be read writes nothing and still succeeds.
    EXPECT_EQ(applyRegTemplate((testsupport::makeTempDir("none") / "missing.reg").string(), RegTemplateDirect), 0);
}

TEST(RegTemplateRoots, OnlyTheFullRootNamesCount)
{
    EXPECT_EQ(rootKeyFromName("HKEY_CLASSES_ROOT\\x"), Root::ClassesRoot);
    EXPECT_EQ(rootKeyFromName("HKEY_CURRENT_USER\\x"), Root::CurrentUser);
    EXPECT_EQ(rootKeyFromName("HKEY_USERS\\x"), Root::Users);
    // The root may stand alone, without a backslash and subkey. Short forms and lower case are
    // refused, so the key lines of a template must spell the root in full capitals.
    EXPECT_EQ(rootKeyFromName("HKEY_LOCAL_MACHINE"), Root::LocalMachine);
    EXPECT_EQ(rootKeyFromName("HKEY_CURRENT_CONFIG\\x\\y"), Root::CurrentConfig);
    EXPECT_FALSE(rootKeyFromName("HKLM\\x"));
    EXPECT_FALSE(rootKeyFromName("hkey_local_machine\\x"));
    EXPECT_FALSE(rootKeyFromName(""));
}
