#pragma once

// Entry points of the rating-prompt library, resolved by name.
//   KvInitialize(folder for its own files, user id, caller tag)
//   KvShowWindow(owner window handle, product name, language name, mode)
//   KvUnInitialize()

#include <cstdint>

extern "C" {
using KvInitialize_fn = int (*)(const wchar_t* folder, const wchar_t* userId, const wchar_t* tag);
using KvShowWindow_fn = int (*)(uintptr_t owner, const wchar_t* productName, const wchar_t* language, int mode);
using KvUnInitialize_fn = void (*)();
}
