#pragma once

#include <array>
#include <cstddef>
#include <string_view>

constexpr std::size_t kApiNameFieldSize = 50;

// One rename: an old function name and its replacement, each zero-filled to
// its fixed field, so the first old-name-length bytes of newName are the new
// name followed by zeros.
struct ApiRename
{
    char oldName[kApiNameFieldSize];
    char newName[kApiNameFieldSize];

    std::string_view oldText() const { return oldName; }
    std::string_view newText() const { return newName; }
};

using ApiRenameTable = std::array<ApiRename, 9>;

// The nine renames, in the order they are applied.
const ApiRenameTable& apiRenameTable();
