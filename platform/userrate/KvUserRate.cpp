/*
 * Exports the three rating-prompt entry points under their C names; each one only records its call
 * and arguments through calllog::append, and those with a result return 0.
 */
#include "KvUserRate.h"

#include "CallLog.h"

namespace {
constexpr const char* kLog = "TESSARIN_FAKE_USERRATE_LOG";
}

extern "C" {

__attribute__((visibility("default"))) int KvInitialize(const wchar_t* folder, const wchar_t* userId,
                                                        const wchar_t* tag)
{
    calllog::append(kLog, "KvInitialize", calllog::quoted(folder), calllog::quoted(userId), calllog::quoted(tag));
    return 0;
}

__attribute__((visibility("default"))) int KvShowWindow(uintptr_t owner, const wchar_t* productName,
                                                        const wchar_t* language, int mode)
{
    // Records only whether an owner was given: a nonzero handle is logged as window, zero as null.
    calllog::append(kLog, "KvShowWindow", std::string(owner ? "window" : "null"), calllog::quoted(productName),
                    calllog::quoted(language), calllog::num(mode));
    return 0;
}

__attribute__((visibility("default"))) void KvUnInitialize()
{
    calllog::append(kLog, "KvUnInitialize");
}

} // extern "C"
