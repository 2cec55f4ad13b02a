/*
 * Stands in for the statistics library by writing each call with its arguments to the call log and
 * reporting success. The only state is the counter for action handles; values, counters and
 * actions are not kept, so no order of calls is required. STATPROBE_BUILD must be defined before
 * StatProbe.h is included, or the entry points lose their default visibility.
 */
#define STATPROBE_BUILD
#include "StatProbe.h"

#include "CallLog.h"

#include <atomic>

// The fake delivers nothing: every call is appended to the call log named by
// TESSARIN_FAKE_STATPROBE_LOG, for example
//   ue_action_set_date(1, "icloud", "refresh", 1, 1)
// so tests and curious users can see what would be sent.

namespace {

std::atomic<uint64_t> g_nextHandle{1};

constexpr wchar_t kUserId[] = L"tessarin-local-user";

template <typename... Parts>
void record(const char* name, const Parts&... parts)
{
    calllog::append("TESSARIN_FAKE_STATPROBE_LOG", name, parts...);
}

using calllog::num;
using calllog::quoted;
using calllog::unum;

} // namespace

extern "C" {

int ue_install(bool silent, int reserved)
{
    record("ue_install", num(silent), num(reserved));
    return 1;
}

int ue_uninstall(int reserved)
{
    record("ue_uninstall", num(reserved));
    return 1;
}

int ue_set_value_to_url(int id, int reserved)
{
    record("ue_set_value_to_url", num(id), num(reserved));
    return 1;
}

int ue_set_value(int id, const wchar_t* text)
{
    record("ue_set_value", num(id), quoted(text));
    return 1;
}

int ue_increment(int id, int amount)
{
    record("ue_increment", num(id), num(amount));
    return 1;
}

int ue_send(int mode)
{
    record("ue_send", num(mode));
    return 1;
}

int ue_process()
{
    record("ue_process");
    return 1;
}

uint64_t ue_action_begin()
{
    // fetch_add returns the old value, so the first handle is 1 and concurrent callers get
    // different ones.
    uint64_t handle = g_nextHandle.fetch_add(1);
    record("ue_action_begin", unum(handle));
    return handle;
}

int ue_action_set_date(uint64_t handle, const wchar_t* category, const wchar_t* action, uint64_t value, int count)
{
    record("ue_action_set_date", unum(handle), quoted(category), quoted(action), unum(value), num(count));
    return 1;
}

int ue_action_server(int a, int b, int c)
{
    record("ue_action_server", num(a), num(b), num(c));
    return 1;
}

int ue_get_uid(wchar_t* buffer, int capacity)
{
    // Logged before the arguments are checked, so refused calls appear too.
    record("ue_get_uid", num(capacity));
    if (!buffer || capacity <= 0)
        return 0;
    int i = 0;
    // Leaves one place for the terminator: a capacity of 5 yields "tess", a capacity of 1 an empty
    // text.
    for (; i < capacity - 1 && kUserId[i]; ++i)
        buffer[i] = kUserId[i];
    buffer[i] = 0;
    return 1;
}

} // extern "C"
