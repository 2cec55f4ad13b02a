/*
 * Checks the import of .reg text into a Registry, first through importRegText and then through the
 * regedit.exe program run as a child process. The direct tests read the imported keys and values
 * back, or compare the line number reported for bad input. The child shares no objects with the
 * test, so the two meet in the store folder named by an environment variable.
 */
#include "RegFile.h"
#include "WideText.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kvregistry;

TEST(RegFile, ImportsKeysValuesAndDeletions)
{
    Registry reg(testsupport::makeTempDir("registry"));
    // Escaping is doubled here: four backslashes in the literal are two in the .reg text and one
    // in the stored value.
    const wchar_t* text = L"Windows Registry Editor Version 5.00\r\n"
                          L"\r\n"
                          L"; a comment\r\n"
                          L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apple Inc.\\Apple Mobile Device Support]\r\n"
                          L"@=\"default\"\r\n"
                          L"\"InstallDir\"=\"C:\\\\Program Files\\\\Common Files\\\\Apple\\\\\"\r\n"
                          L"\"Quote\"=\"say \\\"hi\\\"\"\r\n"
                          L"\"Version\"=dword:0000001f\r\n"
                          L"\"Raw\"=hex:01,02,\\\r\n"
                          L"  03,ff\r\n"
                          L"\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n"
                          L"\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                          L"\"Gone\"=\"x\"\r\n"
                          L"\"Gone\"=-\r\n"
                          L"[HKEY_CURRENT_USER\\Software\\Old\\Child]\r\n"
                          L"[-HKEY_CURRENT_USER\\Software\\Old]\r\n";
    auto result = importRegText(reg, text);
    ASSERT_TRUE(result.ok) << result.line << ": " << result.error;

    const std::wstring key = L"SOFTWARE\\Apple Inc.\\Apple Mobile Device Support";
    // The @ entry is the key's default value, stored under the empty name.
    EXPECT_EQ(reg.stringValue(Root::LocalMachine, key, L""), L"default");
    EXPECT_EQ(reg.stringValue(Root::LocalMachine, key, L"InstallDir"), L"C:\\Program Files\\Common Files\\Apple\\");
    EXPECT_EQ(reg.stringValue(Root::LocalMachine, key, L"Quote"), L"say \"hi\"");
    EXPECT_EQ(reg.dwordValue(Root::LocalMachine, key, L"Version"), 31u);
    // The backslash at the end of the line continues the list, so both lines together give four
    // bytes.
    EXPECT_EQ(reg.value(Root::LocalMachine, key, L"Raw"), Value::binary({1, 2, 3, 0xFF}));
    // The bytes are UTF-16 with the low byte first: 25,00 is %, 41,00 is A, and the final 00,00 is
    // the terminator, which is not part of the value.
    EXPECT_EQ(reg.value(Root::LocalMachine, key, L"Path"), Value::string(L"%A%", ValueType::ExpandString));
    // Each string ends with a zero unit and one more zero unit ends the list, so the ten bytes
    // hold just "a" and "b".
    EXPECT_EQ(reg.value(Root::LocalMachine, key, L"List"), Value::multiString({L"a", L"b"}));
    // Entries apply in file order: the value was set and the next line deleted it.
    EXPECT_FALSE(reg.value(Root::LocalMachine, key, L"Gone"));
    // Deleting Old takes Child with it, though only the parent is named.
    EXPECT_FALSE(reg.keyExists(Root::CurrentUser, L"Software\\Old\\Child"));
}

TEST(RegFile, RejectsMalformedFiles)
{
    struct Case
    {
        const wchar_t* text;
        int line;
    };
    const Case cases[] = {
        {L"", 1},
        {L"[HKEY_CURRENT_USER\\x]\n", 1},
        {L"REGEDIT4\n[HKEY_NOWHERE\\x]\n", 2},
        {L"REGEDIT4\n\"v\"=\"outside a key\"\n", 2},
        {L"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"v\"=dword:123456789\n", 3},
        {L"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"v\"=hex:1z\n", 3},
        {L"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"v\"=\"unterminated\n", 3},
        {L"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"v\" \"no equals\"\n", 3},
    };
    for (const Case& c : cases) {
        Registry reg(testsupport::makeTempDir("registry"));
        auto result = importRegText(reg, c.text);
        EXPECT_FALSE(result.ok) << widetext::toUtf8(c.text);
        EXPECT_EQ(result.line, c.line) << widetext::toUtf8(c.text);
    }
}

TEST(RegFile, CommandLineImportsUtf16File)
{
    const auto dir = testsupport::makeTempDir("registry");
    // The child inherits this variable, and the Registry() built without a folder further down
    // reads the same store through it.
    setenv("TESSARIN_REGISTRY_DIR", dir.c_str(), 1);
    const std::u16string text =
        u"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\\Korvane\\Tessarin]\r\n\"Language\"=\"Fran\u00E7ais\"\r\n";
    // The byte order mark of little-endian UTF-16; the loop below matches it by writing the low
    // byte first, so U+00E7 becomes E7 00.
    std::string bytes("\xFF\xFE", 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    const auto file = dir / "impl.reg";
    testsupport::writeFileBytes(file, bytes);
    const auto regedit = testsupport::suiteProgram("regedit.exe");
    EXPECT_EQ(testsupport::runProgram(regedit, {"/s", file.string()}), 0);
    EXPECT_EQ(Registry().stringValue(Root::CurrentUser, L"Software\\Korvane\\Tessarin", L"Language"), L"Fran\u00E7ais");

    // Text without the header and a file that does not exist both have to end in exit code 1.
    testsupport::writeFileBytes(file, "not a registry file");
    EXPECT_EQ(testsupport::runProgram(regedit, {"/s", file.string()}), 1);
    EXPECT_EQ(testsupport::runProgram(regedit, {"/s", (dir / "missing.reg").string()}), 1);
}
