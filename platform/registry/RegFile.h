#pragma once

// Importing registry export files (".reg") into the registry stand-in:
// "Windows Registry Editor Version 5.00" or "REGEDIT4" headers, [key] and
// [-key] lines, "name"="text", @="text", dword:, hex: and hex(N): values,
// "name"=- deletions, ';' comments and '\' line continuations.

#include "KvRegistry.h"

#include <filesystem>
#include <string>

namespace kvregistry {

struct RegImportResult
{
    bool ok = false;
    int line = 0; // 1-based line of the first error
    std::string error; // empty when ok
};

// Text of a .reg file: UTF-16LE with BOM, UTF-8 with or without BOM.
std::wstring decodeRegFileBytes(const std::string& bytes);

RegImportResult importRegText(Registry& registry, std::wstring_view text, View view = View::Default);
RegImportResult importRegFile(Registry& registry, const std::filesystem::path& file, View view = View::Default);

} // namespace kvregistry
