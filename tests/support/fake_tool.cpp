// Stands in for an outside program (ffmpeg, ffplay, youtube-dl) in tests.
// It records its arguments and pid, then follows the script named by
// FAKE_TOOL_SCRIPT, one command a line:
//   print TEXT / eprint TEXT   to standard output / error (\n \r \t \\ escapes)
//   sleep MS                   pause
//   write PATH BYTES           make a file of that size
//   copy FROM TO               copy a file
//   await PATH                 wait until that file exists
//   hang                       wait until killed
//   exit CODE                  end with that code
// In paths, {arg:X} is the argument after X, {dir:X} its folder, {last}
// the last argument.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> g_args;

std::string argumentAfter(const std::string& option)
{
    for (std::size_t i = 0; i + 1 < g_args.size(); ++i)
        if (g_args[i] == option)
            return g_args[i + 1];
    return {};
}

std::string expand(std::string text)
{
    for (;;) {
        std::size_t open = text.find('{');
        std::size_t close = text.find('}', open);
        if (open == std::string::npos || close == std::string::npos)
            return text;
        std::string key = text.substr(open + 1, close - open - 1);
        std::string value;
        if (key == "last")
            value = g_args.empty() ? "" : g_args.back();
        else if (key.rfind("arg:", 0) == 0)
            value = argumentAfter(key.substr(4));
        else if (key.rfind("dir:", 0) == 0)
            value = std::filesystem::path(argumentAfter(key.substr(4))).parent_path().string();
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
        char c = text[++i];
        out.push_back(c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c);
    }
    return out;
}

void recordStart()
{
    if (const char* file = std::getenv("FAKE_TOOL_ARGS_FILE")) {
        std::ofstream out(file, std::ios::trunc);
        for (const std::string& arg : g_args)
            out << arg << '\n';
    }
    if (const char* file = std::getenv("FAKE_TOOL_PID_FILE")) {
        std::ofstream out(file, std::ios::trunc);
        out << getpid() << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    g_args.assign(argv + 1, argv + argc);
    recordStart();
    const char* scriptFile = std::getenv("FAKE_TOOL_SCRIPT");
    if (!scriptFile)
        return 0;
    std::ifstream script(scriptFile);
    std::string line;
    while (std::getline(script, line)) {
        std::string command = line.substr(0, line.find(' '));
        std::string rest = line.size() > command.size() ? line.substr(command.size() + 1) : "";
        std::istringstream words(rest);
        if (command == "print") {
            std::cout << unescape(rest) << std::flush;
        } else if (command == "eprint") {
            std::cerr << unescape(rest) << std::flush;
        } else if (command == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(rest.c_str())));
        } else if (command == "write") {
            std::string path;
            std::size_t bytes = 0;
            words >> path >> bytes;
            std::ofstream(expand(path), std::ios::binary) << std::string(bytes, 'x');
        } else if (command == "copy") {
            std::string from, to;
            words >> from >> to;
            std::filesystem::copy_file(expand(from), expand(to), std::filesystem::copy_options::overwrite_existing);
        } else if (command == "await") {
            while (!std::filesystem::exists(expand(rest)))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else if (command == "hang") {
            for (;;)
                pause();
        } else if (command == "exit") {
            return std::atoi(rest.c_str());
        }
    }
    return 0;
}
