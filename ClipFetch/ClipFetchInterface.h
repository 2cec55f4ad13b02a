#pragma once

// libClipFetch.so: downloads online videos with youtube-dl. The caller gets
// the library's single object from FP_GetDownloadInstance and owns every
// record it passes.

#include "ToolRunState.h"

#include <cstdint>
#include <string>

struct TaskProgressBlock;

// Request and status of one download.
class CKvClipFetchPara
{
public:
    CKvClipFetchPara() = default;
    CKvClipFetchPara(const CKvClipFetchPara& other) { *this = other; }
    virtual ~CKvClipFetchPara() = default;

    // Copies everything but callerValue.
    CKvClipFetchPara& operator=(const CKvClipFetchPara& other);

    // Back to the reset values; callerText is kept.
    void reset();

    std::wstring callerText; // the caller's own; copied, never read
    std::wstring url; // address of the video
    std::wstring outDir; // folder to download into
    std::wstring file; // the video in outDir once done (its side files lie beside it)
    bool kept = false; // done, but file could not take a name in outDir: it is kept
        // in a folder of its own there (see DownloadStaging::publish)
    std::wstring failure; // failed: the downloader's own word of why (its last error
        // message); empty when it gave none
    int32_t progress = 0; // percent, the last value written
    int64_t callerValue = 0; // the caller's own; neither read, written nor copied
    int32_t state = ToolRunNone; // a ToolRunState value
    TaskProgressBlock* progressBlock = nullptr; // caller-owned, may be null
};

class IKvClipFetchInterface
{
public:
    // Non-zero when the download was started: not while another runs, nor
    // when the target folder cannot take files (then state is failed).
    virtual int StartDownload(CKvClipFetchPara* para) = 0;
    virtual bool IsDownloading() = 0;
    // Copies the current download's record into *out; returns out.
    virtual CKvClipFetchPara* GetDownloadPara(CKvClipFetchPara* out) = 0;
    // Stops the running download and waits until it has ended.
    virtual void CancelDownload() = 0;

protected:
    ~IKvClipFetchInterface() = default; // the object belongs to the library
};

extern "C" IKvClipFetchInterface* FP_GetDownloadInstance();
