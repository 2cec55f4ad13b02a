/*
 * Runs the listed programs one after another, each to its end before the next, and stops at the
 * first unmet join condition. Exceptions from the steps below are reported in the outer function
 * and become -1.
 */
#include "SetupPrep.h"

#include "HostInfo.h"
#include "ListedProcess.h"
#include "ProcList.h"
#include "RedirectIni.h"

#include <filesystem>
#include <string>

namespace {

int runSetupPrep()
{
    const auto self = executablePath();
    if (!self)
        return 0;
    // Comes before the list is read, because the list's own path is looked up through
    // CRedirectIni.
    CRedirectIni::load(std::filesystem::path(*self).parent_path().string() + "/setupPrep_redirect.ini", {});

    RunList list;
    readProcList(CRedirectIni::getValue("PROCLISTXML"), list);
    // With indexes 0, 1 and 3 the run ends after 1 and counts as a success.
    for (int index = 0;; ++index) {
        const auto entry = list.find(index);
        if (entry == list.end())
            return 0;
        const ProcEntry& proc = entry->second;
        if (proc.path.empty())
            continue;
        const int result = runListedProcess(proc.path, proc.cmd);
        // NOT_RUN_CODE is compared like an exit code: a program that could not start fails a
        // condition of 0 but passes with AnyResult.
        if (proc.joincondition != AnyResult && proc.joincondition != result) {
            reportFailure("entry " + std::to_string(index) + " (" + proc.path + ") ended with " + std::to_string(result)
                          + ", expected " + std::to_string(proc.joincondition));
            return -1;
        }
    }
}

} // namespace

int setupPrepMain()
{
    try {
        return runSetupPrep();
    } catch (const std::exception& e) {
        reportFailure(e.what());
    } catch (...) {
        reportFailure("unexpected error");
    }
    return -1;
}
