#include "ToolGuard.h"

namespace kvplatform {

std::vector<std::string> guardedCommand(const std::filesystem::path& guard, const std::filesystem::path& program,
                                        const std::vector<std::string>& args, int reportFd, int watchFd)
{
    std::vector<std::string> command = {guard.string(), "--report", std::to_string(reportFd)};
    if (watchFd >= 0)
        command.insert(command.end(), {"--watch", std::to_string(watchFd)});
    command.push_back("--");
    command.push_back(program.string());
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

} // namespace kvplatform
