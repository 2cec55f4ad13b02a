#pragma once

// What a destination folder already holds, and the name the next export
// folder of that day gets. Shared by the tests of the name itself and of the
// device library, which must create exactly the folder the name promises.

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

struct ExportFolderCase
{
    const char* what;
    std::vector<std::wstring> folders; // entries made as folders
    std::vector<std::wstring> files; // entries made as empty files
    std::wstring suffix; // appended to the base name
};

// base: "Exported by Tessarin YYYYMMDD" of the export's date.
inline std::vector<ExportFolderCase> exportFolderCases(const std::wstring& base)
{
    std::wstring lower = base;
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(c));
    std::wstring squeezed = base; // "Exported by Tessarin 2..." -> "Exported  by\tTessarin2..."
    squeezed.replace(squeezed.rfind(L' '), 1, L"");
    squeezed.replace(squeezed.find(L' '), 1, L"  ");
    squeezed.replace(squeezed.find(L" Tessarin"), 1, L"\t");
    return {
        {"an empty folder", {}, {}, L""},
        {"the plain name taken", {base}, {}, L"(1)"},
        {"the plain name taken by a file", {}, {base}, L"(1)"},
        {"only (3)", {base + L"(3)"}, {}, L"(4)"},
        {"the plain name and (1)", {base, base + L"(1)"}, {}, L"(2)"},
        {"gaps are not filled", {base + L"(1)", base + L"(4)"}, {}, L"(5)"},
        {"(0) alone", {base + L"(0)"}, {}, L"(1)"},
        {"a negative number", {base + L"(-2)"}, {}, L""},
        {"no closing parenthesis", {base + L"(5"}, {}, L"(6)"},
        {"text after the number", {base + L"(5)x"}, {}, L"(6)"},
        {"blanks before the number", {base + L"(  5)"}, {}, L"(6)"},
        {"a plus sign", {}, {base + L"(+5)"}, L"(6)"},
        {"other blanks in the name", {squeezed + L"(2)"}, {}, L"(3)"},
        {"another letter case", {lower, lower + L"(4)"}, {}, L""},
        {"another date", {L"Exported by Tessarin 19990101", L"Exported by Tessarin 19990101(7)"}, {}, L""},
        {"a number too large to follow", {base + L"(2147483647)"}, {}, L""},
        {"the largest number that can be followed", {base + L"(2147483646)"}, {}, L"(2147483647)"},
        {"unrelated entries", {L"Music", L"(9)"}, {L"Exported by Tessarin.txt"}, L""},
    };
}

inline void makeExportFolderEntries(const std::filesystem::path& folder, const ExportFolderCase& c)
{
    for (const std::wstring& name : c.folders)
        std::filesystem::create_directories(folder / name);
    for (const std::wstring& name : c.files)
        std::ofstream(folder / name).flush();
}

} // namespace testsupport
