#pragma once

// Entry points of the usage-statistics library "statprobe", bound by name at
// run time. Texts are zero-terminated wide strings.

#include <cstdint>

#if defined(STATPROBE_BUILD)
#define STATPROBE_EXPORT __attribute__((visibility("default")))
#else
#define STATPROBE_EXPORT
#endif

extern "C" {

STATPROBE_EXPORT int ue_install(bool silent, int reserved);
STATPROBE_EXPORT int ue_uninstall(int reserved);
STATPROBE_EXPORT int ue_set_value_to_url(int id, int reserved);
// Stores a text under a usage value id.
STATPROBE_EXPORT int ue_set_value(int id, const wchar_t* text);
// Adds amount to the counter of a usage value id.
STATPROBE_EXPORT int ue_increment(int id, int amount);
// Hands what was recorded over for delivery.
STATPROBE_EXPORT int ue_send(int mode);
// Finishes the delivery started by ue_send.
STATPROBE_EXPORT int ue_process();
// A new action handle for ue_action_set_date.
STATPROBE_EXPORT uint64_t ue_action_begin();
// Records one usage action; action may be null.
STATPROBE_EXPORT int ue_action_set_date(uint64_t handle, const wchar_t* category, const wchar_t* action, uint64_t value,
                                        int count);
STATPROBE_EXPORT int ue_action_server(int a, int b, int c);
// Fills buffer (capacity wide characters, terminator included) with the user id.
STATPROBE_EXPORT int ue_get_uid(wchar_t* buffer, int capacity);

} // extern "C"

using ue_install_fn = int (*)(bool, int);
using ue_uninstall_fn = int (*)(int);
using ue_set_value_to_url_fn = int (*)(int, int);
using ue_set_value_fn = int (*)(int, const wchar_t*);
using ue_increment_fn = int (*)(int, int);
using ue_send_fn = int (*)(int);
using ue_process_fn = int (*)();
using ue_action_begin_fn = uint64_t (*)();
using ue_action_set_date_fn = int (*)(uint64_t, const wchar_t*, const wchar_t*, uint64_t, int);
using ue_action_server_fn = int (*)(int, int, int);
using ue_get_uid_fn = int (*)(wchar_t*, int);
