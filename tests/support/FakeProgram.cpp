// A stand-in program for tests. Appends one line with its arguments (argv[0]
// first, separated by tabs) to the file named by TESSARIN_FAKE_TRACE, writes
// its pid into TESSARIN_FAKE_PID, then follows the script named by
// TESSARIN_FAKE_SCRIPT when there is one, one command a line:
//   print TEXT / eprint TEXT   to standard output / error (\n \r \t \\ escapes)
//   sleep MS                   pause
//   write PATH BYTES           make a file of that size
//   copy PATH FROM             make a file with the bytes of the file FROM
//   append PATH TEXT           add TEXT (escapes as in print) to a file
//   truncate PATH BYTES        cut (or extend) a file to that size in place
//   scribble PATH OFFSET BYTES write that many bytes of noise into a file at
//                              OFFSET, in place
//   scribble-keep-times PATH OFFSET BYTES
//                              the same, then puts the file's access and
//                              modification times back (as `rsync -t
//                              --inplace` or a tag editor that keeps them)
//   rename PATH TO             rename a file
//   link PATH TO               give a file a second name (a hard link)
//   await PATH                 wait until that file exists
//   spawn [--own-session | --orphaned] SCRIPT
//                              start a copy of itself that follows the
//                              script file SCRIPT with the same arguments,
//                              and go on; the copy runs in a session (and
//                              process group) of its own, or is started by a
//                              middle process that ends at once, so that it
//                              has no parent (as a daemon detaches), when
//                              asked; its pid is appended as a line to
//                              TESSARIN_FAKE_CHILDREN
//   kill-parent                kill the process that started it (SIGKILL):
//                              under the tool runner, the guard's keeper
//   hang                       wait until killed
//   exit CODE                  end with that code
// In paths and texts, {arg:X} is the argument after X, {dir:X} its folder,
// {last} the last argument; {targ:X} and {tdir:X} are the same for an
// argument that is a downloader's name template, where "%%" stands for "%". Without a script, or at its end, it exits with the
// code N of an argument "--exit=N" (0 without one).
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> g_args; // without argv[0]

void appendTrace(int argc, char** argv)
{
    const char* trace = std::getenv("TESSARIN_FAKE_TRACE");
    if (!trace || !*trace)
        return;
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0)
            line += '\t';
        line += argv[i];
    }
    line += '\n';
    const int fd = open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] auto written = write(fd, line.data(), line.size());
        close(fd);
    }
}

void writePid()
{
    if (const char* file = std::getenv("TESSARIN_FAKE_PID"); file && *file)
        std::ofstream(file, std::ios::trunc) << getpid() << '\n';
}

std::string argumentAfter(const std::string& option)
{
    for (std::size_t i = 0; i + 1 < g_args.size(); ++i)
        if (g_args[i] == option)
            return g_args[i + 1];
    return {};
}

// A name template's text as the downloader makes a path of it: "%%" is "%".
std::string fromTemplate(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
            ++i;
    }
    return out;
}

std::string expand(std::string text)
{
    for (;;) {
        const std::size_t open = text.find('{');
        const std::size_t close = text.find('}', open);
        if (open == std::string::npos || close == std::string::npos)
            return text;
        const std::string key = text.substr(open + 1, close - open - 1);
        std::string value;
        if (key == "last")
            value = g_args.empty() ? "" : g_args.back();
        else if (key.rfind("arg:", 0) == 0)
            value = argumentAfter(key.substr(4));
        else if (key.rfind("dir:", 0) == 0)
            value = std::filesystem::path(argumentAfter(key.substr(4))).parent_path().string();
        else if (key.rfind("targ:", 0) == 0)
            value = fromTemplate(argumentAfter(key.substr(5)));
        else if (key.rfind("tdir:", 0) == 0)
            value = std::filesystem::path(fromTemplate(argumentAfter(key.substr(5)))).parent_path().string();
        text.replace(open, close - open + 1, value);
    }
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char c = text[++i];
        out.push_back(c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c);
    }
    return out;
}

// Follows the script; the exit code it chose, or -1 when it ran to its end.
int followScript(const char* scriptFile);

// Starts the copy that follows script; its pid, or -1.
pid_t startCopy(const std::string& script, bool ownSession)
{
    const pid_t child = fork();
    if (child == 0) {
        if (ownSession)
            setsid();
        const int code = followScript(script.c_str());
        std::cout << std::flush;
        _exit(code < 0 ? 0 : code);
    }
    return child;
}

// Starts the copy through a middle process that ends at once; the copy's pid, or -1.
pid_t startOrphanedCopy(const std::string& script)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t middle = fork();
    if (middle == 0) {
        close(fds[0]);
        const pid_t copy = startCopy(script, false);
        [[maybe_unused]] const auto written = write(fds[1], &copy, sizeof copy);
        _exit(0);
    }
    close(fds[1]);
    pid_t copy = -1;
    if (middle < 0 || read(fds[0], &copy, sizeof copy) != static_cast<ssize_t>(sizeof copy))
        copy = -1;
    close(fds[0]);
    if (middle > 0)
        waitpid(middle, nullptr, 0);
    return copy;
}

// The copy started by "spawn": it follows its own script, then ends.
void spawn(const std::string& rest)
{
    const std::string option = rest.rfind("--", 0) == 0 ? rest.substr(0, rest.find(' ')) : "";
    const std::string script = expand(option.empty() ? rest : rest.substr(option.size() + 1));
    const pid_t child = option == "--orphaned" ? startOrphanedCopy(script)
                                               : startCopy(script, option == "--own-session");
    if (const char* file = std::getenv("TESSARIN_FAKE_CHILDREN"); child > 0 && file && *file)
        std::ofstream(file, std::ios::app) << child << '\n';
}

int followScript(const char* scriptFile)
{
    std::ifstream script(scriptFile);
    std::string line;
    while (std::getline(script, line)) {
        const std::string command = line.substr(0, line.find(' '));
        const std::string rest = line.size() > command.size() ? line.substr(command.size() + 1) : "";
        std::istringstream words(rest);
        if (command == "print") {
            std::cout << expand(unescape(rest)) << std::flush;
        } else if (command == "eprint") {
            std::cerr << expand(unescape(rest)) << std::flush;
        } else if (command == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(rest.c_str())));
        } else if (command == "write") {
            std::string path;
            std::size_t bytes = 0;
            words >> path >> bytes;
            std::ofstream(expand(path), std::ios::binary) << std::string(bytes, 'x');
        } else if (command == "copy") {
            std::string path;
            std::string from;
            words >> path >> from;
            std::ofstream(expand(path), std::ios::binary) << std::ifstream(expand(from), std::ios::binary).rdbuf();
        } else if (command == "append") {
            const std::size_t space = rest.find(' ');
            std::ofstream(expand(rest.substr(0, space)), std::ios::binary | std::ios::app)
                << expand(unescape(space == std::string::npos ? std::string() : rest.substr(space + 1)));
        } else if (command == "truncate") {
            std::string path;
            std::uintmax_t bytes = 0;
            words >> path >> bytes;
            std::filesystem::resize_file(expand(path), bytes);
        } else if (command == "scribble" || command == "scribble-keep-times") {
            std::string path;
            std::streamoff offset = 0;
            std::size_t bytes = 0;
            words >> path >> offset >> bytes;
            path = expand(path);
            struct stat before = {};
            ::stat(path.c_str(), &before);
            std::string noise(bytes, '\0');
            for (std::size_t i = 0; i < bytes; ++i)
                noise[i] = static_cast<char>((i * 2654435761u) >> 13);
            {
                std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
                file.seekp(offset);
                file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
            }
            if (command == "scribble-keep-times") {
                const struct timespec times[2] = {before.st_atim, before.st_mtim};
                ::utimensat(AT_FDCWD, path.c_str(), times, 0);
            }
        } else if (command == "rename" || command == "link") {
            std::string path;
            std::string to;
            words >> path >> to;
            if (command == "rename")
                std::filesystem::rename(expand(path), expand(to));
            else
                std::filesystem::create_hard_link(expand(path), expand(to));
        } else if (command == "await") {
            while (!std::filesystem::exists(expand(rest)))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else if (command == "spawn") {
            spawn(rest);
        } else if (command == "kill-parent") {
            ::kill(::getppid(), SIGKILL);
        } else if (command == "hang") {
            for (;;)
                pause();
        } else if (command == "exit") {
            return std::atoi(rest.c_str());
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    g_args.assign(argv + 1, argv + argc);
    appendTrace(argc, argv);
    writePid();
    if (const char* script = std::getenv("TESSARIN_FAKE_SCRIPT"); script && *script) {
        if (const int code = followScript(script); code >= 0)
            return code;
    }
    int code = 0;
    for (const std::string& arg : g_args)
        if (std::string_view(arg).substr(0, 7) == "--exit=")
            code = std::atoi(arg.c_str() + 7);
    return code;
}
