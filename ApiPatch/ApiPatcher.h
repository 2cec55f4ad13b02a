#pragma once

#include <iosfwd>

// Exit codes of the name patcher.
enum ApiPatchExit : int
{
    ApiPatchDone = 0, // also when no name was found
    ApiPatchNoFileArgument = -1,
    // -2, a failed framework start-up, has no counterpart here.
    ApiPatchOpenFailed = -3, // missing, not a regular file, or not readable and writable
    ApiPatchNoMemory = -4, // no memory to read the file
    ApiPatchIoFailed = -5, // reading or writing failed; replacements made are undone
};

// The program: finds every old name of the rename table in the file named by
// argv[1] (further arguments are ignored), then replaces them where they
// stand and prints one "<offset> <old> -> <new>" line per replacement to out:
// table order, then ascending offset. A file without any name is not
// written. Failures are described on err; a write failing part-way undoes
// the replacements made before it.
int apiPatchMain(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
