#pragma once

// Text and whole-file helpers of the HTML exports, and the lock that each
// parser holds for the whole of a reading or writing call.
//
// Narrow texts are std::string, wide texts std::wstring. File paths are
// opened in their narrow form, which is UTF-8 as Linux file systems take it:
// no character is lost and no process-wide locale is switched.

#include <cstddef>
#include <limits>
#include <mutex>
#include <string>

// One holder at a time; a holder that locks twice blocks itself.
using CKvEventLock = std::mutex;
using CKvEventLockGuard = std::lock_guard<CKvEventLock>;

// UTF-8 conversions; each result ends at the first NUL character.
std::string wStringToUtf8(const std::wstring& text);
std::wstring utf8ToWString(const std::string& text);

// The narrow form in which file paths are opened (UTF-8); ends at the first NUL.
std::string wStringToMultiByte(const std::wstring& text);

// UTF-8 of text; with escape, "&", ">", "<", '"' and "'" become entities
// (so a text holding "&lt;" reads back unchanged), and so do the control
// characters other than tab and line feed (a carriage return, which an
// HTML parser would fold into the line feed after it, BEL, ESC, VT, DEL...,
// which it would read as U+FFFD from the raw text but keeps from a numeric
// reference). The C1 controls (U+0080-U+009F) are left out: a parser reads
// them as U+FFFD raw and as other characters from a reference.
std::string toHtmlText(const std::wstring& text, bool escape);

// Replaces every occurrence of find from left to right; the search goes on
// after each replacement, so a replacement holding find is not replaced
// again. An empty find changes nothing.
void replaceAll(std::string& text, const std::string& find, const std::string& replacement);
void replaceAll(std::wstring& text, const std::wstring& find, const std::wstring& replacement);

std::wstring intToWString(int value);

// The whole file as bytes. Only a regular file is read, opened without
// blocking (a FIFO or a device is refused before anything is read). False
// when it cannot be opened or read, or when it is larger than maxBytes (text
// is then empty).
bool readFileText(const std::string& path, std::string& text,
                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
// At most the first bytes of the file, on the same terms (a larger file is
// not refused: its beginning is read).
bool readFileStart(const std::string& path, std::string& text, std::size_t bytes);
// The same as readFileText for the file name (no folders, never through a link) in the
// open folder.
bool readFileBelow(int folder, const std::string& name, std::string& text, std::size_t maxBytes);
// The same for an open file (text is left as it was on failure).
bool readOpenFile(int fd, std::string& text, std::size_t maxBytes);

// Appends the bytes, creating the file when missing. False when it cannot be
// opened or not every byte was written.
bool appendFileText(const std::string& path, const std::string& text);
