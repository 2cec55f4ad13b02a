#pragma once

// The download library KvDownload, reached through stubs of the same names:
// each binds its entry point on first use (the library from the program's
// folder first) and returns 1 while the library or the entry point is
// missing, trying again on the next call. The library is never unloaded.
// Update check sequence: handle = 0; kvd_init(&handle); when that returned 0,
// kvd_download(handle, url, target, 0, 0, 1); then, when handle is not 0,
// kvd_uninit(handle). The download succeeded when kvd_download returned 0.

#include "KvDownload.h"

namespace kvdownload {

int kvd_init(int* handle);
int kvd_download(int handle, const wchar_t* url, const wchar_t* target, int option1, int option2, int option3);
int kvd_uninit(int handle);
int kvd_cancel(int handle);
int kvd_get_progress(int handle, int reserved1, int reserved2);

} // namespace kvdownload
