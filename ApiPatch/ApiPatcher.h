#pragma once

#include "ApiRenameTable.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

// Exit codes of the name patcher.
enum ApiPatchExit : int {
    ApiPatchDone = 0,          // also when no name was found
    ApiPatchNoFileArgument = -1,
    ApiPatchOpenFailed = -3,   // missing, not a regular file, or not readable and writable
    ApiPatchNoMemory = -4,     // no memory for the file's contents
    ApiPatchIoFailed = -5,     // reading or writing failed; the file is unchanged
};

// One place where an old name occurs in the file.
struct ApiHit
{
    std::uint64_t offset;
    const ApiRename* rename;
};

// Every occurrence of every old name in contents: in table order, then by
// ascending offset. All records search the same, unchanged contents, so hits
// may overlap; applied in this order, later ones overwrite earlier ones.
std::vector<ApiHit> findApiNames(std::span<const unsigned char> contents, const ApiRenameTable& table);

// The program: patches the file named by argv[1] through a copy renamed over
// it, then prints one "<offset> <old> -> <new>" line per replacement to out.
// Failures are described on err; the file is then unchanged.
int apiPatchMain(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
