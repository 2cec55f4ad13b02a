#include "CrashWriter.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kvplatform {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kPathMax = 1024;
constexpr size_t kAltStackSize = 64 * 1024;

// Everything the handler needs, prepared before any crash: the folder as its
// parent and its name, and the name used when another user holds that one.
char g_parent[kPathMax];
char g_leaf[kPathMax];
char g_ownLeaf[kPathMax + 24];
std::atomic<long> g_utcOffset{0};
std::atomic<bool> g_writing{false};
alignas(16) char g_altStack[kAltStackSize];

// Fixed-width decimal into out; returns the end.
char* putNumber(char* out, long value, int width)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n < width)
        digits[n++] = '0';
    if (negative)
        *out++ = '-';
    while (n)
        *out++ = digits[--n];
    return out;
}

char* putText(char* out, const char* text)
{
    while (*text)
        *out++ = *text++;
    return out;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(long days, int* year, int* month, int* day)
{
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yoe + era * 400 + (*month <= 2 ? 1 : 0));
}

char* putName(char* out, int year, int month, int day, int hour, int minute, int second, long pid, long tid)
{
    out = putNumber(out, year, 4);
    *out++ = '-';
    out = putNumber(out, month, 2);
    *out++ = '-';
    out = putNumber(out, day, 2);
    *out++ = ' ';
    out = putNumber(out, hour, 2);
    *out++ = '-';
    out = putNumber(out, minute, 2);
    *out++ = '-';
    out = putNumber(out, second, 2);
    *out++ = '-';
    out = putNumber(out, pid, 0);
    *out++ = '-';
    out = putNumber(out, tid, 0);
    return putText(out, ".dmp");
}

void writeAll(int fd, const char* begin, const char* end)
{
    while (begin < end) {
        const ssize_t n = ::write(fd, begin, static_cast<size_t>(end - begin));
        if (n <= 0)
            return;
        begin += n;
    }
}

// The report folder, made when missing, as a folder of the user's own: not a
// link, owned by the effective user, not writable by others; "<name>-<uid>"
// when another user holds or links the name. The same rule as
// kvplatform::OwnFolder, in async-signal-safe calls only.
int openReportFolder()
{
    const int parent = ::open(g_parent, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return -1;
    int folder = -1;
    for (const char* leaf : {g_leaf, g_ownLeaf}) {
        ::mkdirat(parent, leaf, 0700);
        folder = ::openat(parent, leaf, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st = {};
        if (folder >= 0 && ::fstat(folder, &st) == 0 && st.st_uid == ::geteuid()
            && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
            break;
        if (folder >= 0)
            ::close(folder);
        folder = -1;
    }
    ::close(parent);
    return folder;
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    // SA_RESETHAND already restored the default action; a crash inside the
    // writer of another thread must not write a second report.
    if (!g_writing.exchange(true)) {
        const long now = static_cast<long>(::time(nullptr)) + g_utcOffset.load();
        long days = now / 86400;
        long secs = now % 86400;
        if (secs < 0) {
            secs += 86400;
            --days;
        }
        int year = 0, month = 0, day = 0;
        civilFromDays(days, &year, &month, &day);

        char name[64];
        const auto pid = static_cast<long>(::getpid());
        const auto tid = static_cast<long>(::syscall(SYS_gettid));
        *putName(name, year, month, day, static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                 static_cast<int>(secs % 60), pid, tid) = '\0';

        // A new file only: an entry planted under the name is not written through.
        const int folder = openReportFolder();
        const int fd = folder < 0 ? -1
                                  : ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (folder >= 0)
            ::close(folder);
        if (fd >= 0) {
            char line[160];
            char* p = putText(line, "signal ");
            p = putNumber(p, signal, 0);
            p = putText(p, " code ");
            p = putNumber(p, info ? info->si_code : 0, 0);
            p = putText(p, " address 0x");
            auto address = reinterpret_cast<unsigned long>(info ? info->si_addr : nullptr);
            for (int shift = 60; shift >= 0; shift -= 4)
                *p++ = "0123456789abcdef"[(address >> shift) & 0xF];
            *p++ = '\n';
            writeAll(fd, line, p);
            void* frames[64];
            const int count = ::backtrace(frames, 64);
            ::backtrace_symbols_fd(frames, count, fd);
            ::close(fd);
        }
    }
    // Returning re-runs the faulting instruction under the default action;
    // a raised signal (abort) is re-raised.
    if (!info || info->si_code <= 0)
        ::raise(signal);
}

} // namespace

std::string crashReportName(int year, int month, int day, int hour, int minute, int second, long pid, long tid)
{
    char name[128];
    *putName(name, year, month, day, hour, minute, second, pid, tid) = '\0';
    return name;
}

bool installCrashWriter(const std::string& folder)
{
    std::string parent = folder;
    while (parent.size() > 1 && parent.back() == '/')
        parent.pop_back();
    const auto slash = parent.rfind('/');
    if (slash == std::string::npos || slash + 1 == parent.size() || parent.size() >= kPathMax)
        return false;
    const std::string leaf = parent.substr(slash + 1);
    parent.resize(slash == 0 ? 1 : slash);
    std::memcpy(g_parent, parent.c_str(), parent.size() + 1);
    std::memcpy(g_leaf, leaf.c_str(), leaf.size() + 1);
    const std::string ownLeaf = leaf + "-" + std::to_string(::geteuid());
    std::memcpy(g_ownLeaf, ownLeaf.c_str(), ownLeaf.size() + 1);

    const time_t now = ::time(nullptr);
    struct tm local = {};
    ::localtime_r(&now, &local);
    g_utcOffset.store(local.tm_gmtoff);

    // backtrace() loads libgcc on first use, which is not safe inside the handler.
    void* frame = nullptr;
    ::backtrace(&frame, 1);

    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return true;

    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    for (int signal : kFatalSignals)
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}

} // namespace kvplatform
