/*
 * Holds the rename records as constant data and hands them out by reference, so pointers to single
 * records stay valid for the whole run.
 */
#include "ApiRenameTable.h"

namespace {

constexpr ApiRenameTable kTable{{
    {"_wfopen_s", "_wfopen"},
    {"strncpy_s", "strncpy"},
    {"swscanf_s", "swscanf"},
    {"strtok_s", "strtok"},
    {"GetNumaNodeProcessorMaskEx", "GetNumaNodeProcessorMask"},
    {"InitializeConditionVariable", "InitializeCriticalSection"},
    {"SetThreadGroupAffinity", "SetThreadAffinityMask"},
    {"SleepConditionVariableCS", "LeaveCriticalSection"},
    {"WakeAllConditionVariable", "EnterCriticalSection"},
}};

// A replacement writes exactly the old name's length, so a longer new name would be cut short:
// "strtok_s" gives 8 bytes, of which "strtok" fills 6 and zeros the other 2.
constexpr bool newNamesFit()
{
    for (const ApiRename& rename : kTable) {
        if (std::string_view(rename.newName).size() > std::string_view(rename.oldName).size())
            return false;
    }
    return true;
}
static_assert(newNamesFit(), "a new name must not be longer than the name it replaces");

} // namespace

const ApiRenameTable& apiRenameTable()
{
    return kTable;
}
