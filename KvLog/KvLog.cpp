/*
 * Gives C callers a main and a detail log, each behind a LogTarget that is built on the first call
 * that needs it. A text goes from the exported function through writeTo to LogTarget::writeLine,
 * and an exception thrown by the write becomes 0. Each target is also entered in g_targets, where
 * the fork handlers find it and hold its mutex across a fork. The debug level takes another path:
 * the INI file is read again at each call, so an edit takes effect without a restart.
 */
#include "KvLog.h"

#include "FdIo.h"
#include "LogTarget.h"
#include "NamedLock.h"
#include "UniqueFd.h"

#include <atomic>
#include <cctype>
#include <fcntl.h>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The targets made so far, for the fork handlers.
std::atomic<kvlog::LogTarget*> g_targets[2];

// Runs in the forking thread before the fork. With the mutex of each registered target held, no
// other thread can be halfway through a line when memory is copied; the child would otherwise
// inherit a mutex locked by a thread it does not have.
void lockTargetsForFork()
{
    for (auto& target : g_targets) {
        if (kvlog::LogTarget* made = target.load())
            made->lockForFork();
    }
}

void unlockTargetsInParent()
{
    for (auto& target : g_targets) {
        if (kvlog::LogTarget* made = target.load())
            made->unlockAfterFork(false);
    }
}

void unlockTargetsInChild()
{
    for (auto& target : g_targets) {
        // Passing true makes the target drop the inherited file as well as unlock, so the child
        // opens it anew at its next line.
        if (kvlog::LogTarget* made = target.load())
            made->unlockAfterFork(true);
    }
}

[[maybe_unused]] const int g_atfork = pthread_atfork(lockTargetsForFork, unlockTargetsInParent, unlockTargetsInChild);

// Created on first use; function-local statics make that safe when two
// threads log for the first time at once.
kvlog::LogTarget& mainTarget()
{
    static kvlog::LogTarget target("", "KvTS.log");
    // Runs once, after the target is fully built, so the fork handlers find either null or a
    // finished object.
    static const bool registered = (g_targets[0].store(&target), true);
    (void)registered;
    return target;
}

kvlog::LogTarget& detailTarget()
{
    static kvlog::LogTarget target("KvTSDetailLog", "KvTSDetailLog.log");
    static const bool registered = (g_targets[1].store(&target), true);
    (void)registered;
    return target;
}

int writeTo(kvlog::LogTarget& target, const char16_t* text)
{
    if (!text)
        return 0;
    try {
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

// A small regular file; empty for anything else. A FIFO or a device planted
// under the name never blocks the caller.
std::string readSmallFile(const std::string& path)
{
    constexpr std::size_t Limit = 64 * 1024;
    kvplatform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st = {};
    if (!file || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    std::string bytes;
    if (!kvplatform::readToEnd(file.get(), bytes, Limit))
        return {};
    return bytes;
}

// An integer INI value read the way the Windows profile API reads it:
// section and key without regard to case, leading digits of the value.
int readIniInt(const std::string& path, const std::string& section, const std::string& key, int fallback)
{
    std::istringstream in(readSmallFile(path));
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[') {
            auto close = line.find(']');
            // A header without a ']' ends the current section and starts none.
            inSection = close != std::string::npos && equalsNoCase(trimmed(line.substr(1, close - 1)), section);
            continue;
        }
        auto eq = line.find('=');
        if (!inSection || eq == std::string::npos || !equalsNoCase(trimmed(line.substr(0, eq)), key))
            continue;
        std::string value = trimmed(line.substr(eq + 1));
        try {
            // stol stops at the first character that is no digit: "3 ; note" gives 3. A value with
            // no leading number, such as "high", throws and gives 0, not the fallback.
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
        return detailTarget().entryExists("KvTSDetailLog") ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int DbgLevel()
{
    try {
        // Called only for what building the target does, which is opening the log folder; the
        // level is read without it.
        mainTarget();
        return readIniInt(kvplatform::tempFolder() + "/Debug.cfg", "DEBUG", "LEVEL", 0);
    } catch (...) {
        return 0;
    }
}
