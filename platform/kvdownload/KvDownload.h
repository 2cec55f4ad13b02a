#pragma once

// Entry points of the download library "KvDownload", bound by name at run
// time. Every entry point returns a 32-bit status, 0 for success.

#if defined(KVDOWNLOAD_BUILD)
#define KVDOWNLOAD_EXPORT __attribute__((visibility("default")))
#else
#define KVDOWNLOAD_EXPORT
#endif

// Statuses of kvd_download besides 0.
enum KvdStatus : int
{
    KvdOk = 0,
    KvdBadArgument = 1, // unknown handle, null or malformed URL or target
    KvdNotFound = 2, // the source does not exist (missing file, HTTP 404 or 410)
    KvdWriteFailed = 3, // the target could not be written
    KvdCancelled = 4, // kvd_cancel ended the transfer
    KvdTimedOut = 5, // connecting or a pause in the transfer took longer than the limit
    KvdUnreachable = 6, // the server could not be reached (name, connection, TLS)
    KvdServerError = 7, // another HTTP error status, or the transfer broke off
};

// Stall limit of kvd_download when option1 is 0 or less.
constexpr int KvdDefaultStallLimitMs = 30000;

extern "C" {

// Opens a download session; *handle receives its number.
KVDOWNLOAD_EXPORT int kvd_init(int* handle);
// Fetches url (http, https or file) into the file target and returns when the
// transfer has ended. option1: the stall limit in milliseconds (see KvdTimedOut);
// option2 and option3 are accepted and ignored. A partial file never remains.
KVDOWNLOAD_EXPORT int kvd_download(int handle, const wchar_t* url, const wchar_t* target, int option1, int option2,
                                   int option3);
KVDOWNLOAD_EXPORT int kvd_uninit(int handle);
// Ends the session's running or next transfer with KvdCancelled.
KVDOWNLOAD_EXPORT int kvd_cancel(int handle);
// Percentage (0-100) of the session's current transfer; -1 for an unknown handle.
KVDOWNLOAD_EXPORT int kvd_get_progress(int handle, int reserved1, int reserved2);

} // extern "C"

using kvd_init_fn = int (*)(int*);
using kvd_download_fn = int (*)(int, const wchar_t*, const wchar_t*, int, int, int);
using kvd_uninit_fn = int (*)(int);
using kvd_cancel_fn = int (*)(int);
using kvd_get_progress_fn = int (*)(int, int, int);
