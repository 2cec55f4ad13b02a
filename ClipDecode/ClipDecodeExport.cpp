/*
 * Exports the library's factory under an unmangled name; its one object is built on the first call
 * and shared afterwards.
 */
#include "KvClipDecode.h"

extern "C" __attribute__((visibility("default"))) IKvDecodeInterface* FP_GetDecInstance()
{
    static CKvClipDecode instance;
    return &instance;
}
