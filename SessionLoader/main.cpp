/*
 * Builds the session source, process starter, launcher and service unit, then hands control to the
 * module, whose result becomes the exit code.
 */
#include "CSessionLoaderModule.h"
#include "LogindSessionSource.h"
#include "UserProcessStarter.h"

#include <iostream>

int main(int argc, char** argv)
{
    // The link names the running binary itself, so the folder does not depend on argv[0] or the
    // current folder.
    const std::filesystem::path ownFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    LogindSessionSource sessions;
    UserProcessStarter starter;
    SessionLauncher launcher(sessions, starter, std::cout, std::cerr);
    const ServiceUnit unit(ownFolder / ServiceUnit::kFileName, ServiceUnit::kSystemUnitFolder);
    CSessionLoaderModule module(launcher, unit, ownFolder, std::cerr);
    return module.WinMain(std::vector<std::string>(argv + 1, argv + argc));
}
