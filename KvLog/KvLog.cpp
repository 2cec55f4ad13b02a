#include "KvLog.h"

#include "LogTarget.h"
#include "NamedLock.h"

#include <cctype>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace {

const char* const LockName = "KVTSLOG_{4AB0F085-8879-4d4a-8FE9-FA83107FB461}";

// Opened on first use, so that it follows the TMPDIR the process runs with.
kvplatform::NamedLock& logLock()
{
    static kvplatform::NamedLock lock(LockName);
    return lock;
}

// Created on first use; function-local statics make that safe when two
// threads log for the first time at once.
kvlog::LogTarget& mainTarget()
{
    static kvlog::LogTarget target("KvTS.log");
    return target;
}

kvlog::LogTarget& detailTarget()
{
    static kvlog::LogTarget target("KvTSDetailLog/KvTSDetailLog.log");
    return target;
}

int writeTo(kvlog::LogTarget& target, const char16_t* text)
{
    if (!text)
        return 0;
    try {
        std::lock_guard<kvplatform::NamedLock> guard(logLock());
        return target.writeLine(text) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

std::string trimmed(const std::string& s)
{
    auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    auto end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

bool equalsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// An integer INI value read the way the Windows profile API reads it:
// section and key without regard to case, leading digits of the value.
int readIniInt(const std::string& path, const std::string& section, const std::string& key, int fallback)
{
    std::ifstream in(path);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[') {
            auto close = line.find(']');
            inSection = close != std::string::npos && equalsNoCase(trimmed(line.substr(1, close - 1)), section);
            continue;
        }
        auto eq = line.find('=');
        if (!inSection || eq == std::string::npos || !equalsNoCase(trimmed(line.substr(0, eq)), key))
            continue;
        std::string value = trimmed(line.substr(eq + 1));
        try {
            long parsed = std::stol(value, nullptr, 10);
            return static_cast<int>(parsed);
        } catch (...) {
            return 0;
        }
    }
    return fallback;
}

} // namespace

int TSLog(const char16_t* text)
{
    return writeTo(mainTarget(), text);
}

void TSDetailLog(const char16_t* text)
{
    writeTo(detailTarget(), text);
}

int TSIsDetailDirExist()
{
    try {
        struct stat st{};
        return ::stat((detailTarget().folder() + "KvTSDetailLog").c_str(), &st) == 0 ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int DbgLevel()
{
    try {
        mainTarget();
        return readIniInt(kvplatform::tempFolder() + "/Debug.cfg", "DEBUG", "LEVEL", 0);
    } catch (...) {
        return 0;
    }
}
