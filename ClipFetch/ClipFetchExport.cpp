/*
 * Hands out one object, built on the first call and shared afterwards.
 */
#include "KvClipFetch.h"

extern "C" __attribute__((visibility("default"))) IKvClipFetchInterface* FP_GetDownloadInstance()
{
    static CKvClipFetch instance;
    return &instance;
}
