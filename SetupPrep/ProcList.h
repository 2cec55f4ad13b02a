#pragma once

// The process list: PROCLIST / PROCLIST64 (64-bit Windows) or PROCLIST /
// PROCLIST32 holds PROC elements whose children give index, path, cmd and
// joincondition (the exit code the program must return).

#include <boost/property_tree/ptree_fwd.hpp>

#include <map>
#include <string>

// The result that stands for a program that did not run.
constexpr int NOT_RUN_CODE = 4660;
// A join condition that accepts any result.
constexpr int AnyResult = 65535;

struct ProcEntry
{
    int index = 0;
    std::string path;
    int joincondition = AnyResult;
    std::string cmd;
};

// Entries by index; a later PROC with the same index replaces the earlier.
using RunList = std::map<int, ProcEntry>;

// 0, or -1 when no list is named or the file does not exist. A list that
// exists but cannot be read, or whose root is not PROCLIST, raises; one
// without the element for this bitness is empty.
int readProcList(const std::string& xmlPath, RunList& list);

// Fills the entry from the element's children; an empty text keeps the
// entry's value, unknown children are ignored.
void readProcEntry(const boost::property_tree::ptree& proc, ProcEntry& entry);
