#pragma once

// KvLog: appends time-stamped UTF-16LE lines to the suite's shared log files
// under "<temp>/Tessarin/Log/". Safe from any thread of any process.

#define KVLOG_EXPORT extern "C" __attribute__((visibility("default")))

// Writes "<head><text>\r\n" to KvTS.log. 1 when the whole line was written,
// 0 otherwise (null text, file not opened, a failed write).
KVLOG_EXPORT int TSLog(const char16_t* text);

// [DEBUG] LEVEL of "<temp>/Debug.cfg"; 0 when the file, section or key is missing.
KVLOG_EXPORT int DbgLevel();

// Nonzero while an entry named "KvTSDetailLog" exists in the log folder.
KVLOG_EXPORT int TSIsDetailDirExist();

// Writes a line to KvTSDetailLog/KvTSDetailLog.log as TSLog does; nothing
// happens while the folder "KvTSDetailLog" is missing.
KVLOG_EXPORT void TSDetailLog(const char16_t* text);
