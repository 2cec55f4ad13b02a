/*
 * Composes the command line that runs a program under the guard, whose executable is looked for in
 * the module's folder.
 */
#include "ToolGuard.h"

#include "ToolLocator.h"

namespace kvplatform {

std::filesystem::path guardPath()
{
    return moduleFolder() / ToolGuardName;
}

std::filesystem::path findGuard()
{
    return findBesideModule(ToolGuardName);
}

std::vector<std::string> guardedCommand(const std::filesystem::path& guard, const std::filesystem::path& program,
                                        const std::vector<std::string>& args, const GuardDescriptors& fds)
{
    std::vector<std::string> command = {guard.string()};
    // A negative descriptor leaves its option out: {4, -1, 3} gives "--report 4 --watch 3".
    for (const auto& [option, fd] :
         {std::pair{"--report", fds.report}, std::pair{"--status", fds.status}, std::pair{"--watch", fds.watch}})
        if (fd >= 0)
            command.insert(command.end(), {option, std::to_string(fd)});
    // Parts the guard's options from the program and its arguments, which stay separate elements.
    command.push_back("--");
    command.push_back(program.string());
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

} // namespace kvplatform
