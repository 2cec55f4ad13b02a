#pragma once

// Video download tasks and their history. Downloading needs the video
// download library (libClipFetch.so next to this library); without it a
// task runs to a clear failure. A task for a device downloads into its
// folder and then imports the file onto the device. The history is kept in
// the download data folder as "download_history.ini", the thumbnails of the
// downloaded videos (made by the video conversion library) in its folder
// "thumbnails".

#include "DevBridge.h"
#include "Operation.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace devbridge {

class OperationTable;

class DownloadService
{
public:
    // Imports a downloaded file onto a device under the task's id.
    using DeviceImport = std::function<DevBridgeStatus(const std::wstring& file, int32_t device, int32_t taskId)>;

    DownloadService(OperationTable& operations, DeviceImport importToDevice);

    uint32_t setDataDir(const std::wstring& folder);
    uint32_t add(int32_t taskId, const std::wstring& url, const std::wstring& folder, int32_t device);
    uint32_t run(int32_t taskId);
    uint32_t info(int32_t taskId, const std::list<std::wstring>& keys, std::list<CKvVarValue>* values);
    uint32_t history(std::list<DownloadRecord>* records);
    uint32_t remove(int32_t taskId);
    uint32_t reset(int32_t taskId);

private:
    // Reads the history once; the file is read and parsed with the lock let go.
    void load(std::unique_lock<std::mutex>& lock);
    void saveLocked();

    // The downloaded file's facts, known before a device import starts. A
    // download to the PC records the folder the file lies in; a kept one
    // (see VideoDownloader) is named with its own folder ("Folder/Name.mp4").
    void recordFile(int32_t taskId, const std::string& file, const std::string& thumbnail, bool toPc, bool kept);
    // failure: of a failed download, the downloader's word of why.
    void finishTask(int32_t taskId, int32_t state, const std::wstring& failure = {});
    // A JPEG of the downloaded video in the thumbnail folder; empty when none could be made.
    std::string saveThumbnail(int32_t taskId, const std::string& file);
    std::string thumbnailPathLocked(int32_t taskId) const;

    OperationTable& m_operations;
    DeviceImport m_importToDevice;
    std::mutex m_mutex;
    std::string m_dataDir;
    bool m_loaded = false;
    std::map<int32_t, DownloadRecord> m_tasks;
    // The ids of m_tasks in the order the tasks were added, oldest first:
    // task ids wrap, so their order is not the order of the downloads.
    std::vector<int32_t> m_order;
};

} // namespace devbridge
