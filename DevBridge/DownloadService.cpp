/*
 * Keeps a table of video downloads in memory, mirrors it to an INI file after each change, and
 * carries out one download per run() call on the caller's thread. A task is added first and run by
 * its id. The downloader writes the video, then its thumbnail, name and size are recorded, and a
 * task with a device id above 0 is handed on to the import callback. m_mutex guards the table, its
 * order and the data folder, but is let go during downloading, decoding and importing, so a task
 * can be removed while it runs. Progress goes through the Operation stored under the same id in
 * the shared OperationTable.
 */
#include "DownloadService.h"

#include "AtomicFile.h"
#include "FolderAt.h"
#include "FolderBackend.h"
#include "HeldEntry.h"
#include "IniFile.h"
#include "LogClient.h"
#include "Status.h"
#include "Text.h"
#include "VideoDecoder.h"
#include "VideoDownloader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>

namespace devbridge {

namespace {
constexpr const char* kHistoryFile = "download_history.ini";
constexpr const char* kThumbnailFolder = "thumbnails";
// ".device-download-XXXXXX"
constexpr kvplatform::HeldNameForm kDeviceDownloadForm{kvplatform::HeldNameForm::Kind::Folder, ".device-download-"};

// The folder of one device download inside its task's folder: the video
// and its side files wait there until the video is on the device, then go
// with the folder. What a device download killed part-way left there is
// removed when the next one starts.
class DeviceDownloadFolder
{
public:
    DeviceDownloadFolder() = default;
    DeviceDownloadFolder(const DeviceDownloadFolder&) = delete;
    DeviceDownloadFolder& operator=(const DeviceDownloadFolder&) = delete;
    // Runs before the members are destroyed, so m_parent is still open for the removal. When
    // create() failed nothing is held and nothing is removed.
    ~DeviceDownloadFolder()
    {
        if (m_folder.held())
            kvplatform::removeTreeAt(m_parent.get(), m_folder.name());
    }

    bool create(const std::string& parent)
    {
        // The parent is opened once, and clearing leftovers, making the folder and removing it all
        // go through this descriptor, so they stay in one directory even if it is renamed
        // meanwhile.
        m_parent.reset(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!m_parent.valid())
            return false;
        for (const std::string& name : kvplatform::removeLeftovers(m_parent.get(), kDeviceDownloadForm))
            writeLog(L"DevBridge: removed %ls/%ls, left by a download that did not finish", fromUtf8(parent).c_str(),
                     fromUtf8(name).c_str());
        if (!m_folder.create(m_parent.get(), kDeviceDownloadForm))
            return false;
        m_path = parent + "/" + m_folder.name();
        return true;
    }
    const std::string& path() const { return m_path; }

private:
    kvplatform::UniqueFd m_parent;
    kvplatform::HeldEntry m_folder;
    std::string m_path;
};
} // namespace

DownloadService::DownloadService(OperationTable& operations, DeviceImport importToDevice)
    : m_operations(operations), m_importToDevice(std::move(importToDevice))
{
}

// Trailing slashes are cut so that "/data/clips//" and "/data/clips" count as the same folder,
// while "/" alone stays. Only a real change drops the tasks in memory; the next call that needs
// them then loads the new folder's history.
uint32_t DownloadService::setDataDir(const std::wstring& folder)
{
    if (folder.empty())
        return CodeBadArgument;
    std::lock_guard lock(m_mutex);
    std::string dir = toUtf8(folder);
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (dir != m_dataDir) {
        m_dataDir = dir;
        m_loaded = false;
        m_tasks.clear();
        m_order.clear();
    }
    return 0;
}

// Call with the lock held; it is held again on return. Because it may be let go in between and
// m_tasks swapped, look up tasks only after this call.
void DownloadService::load(std::unique_lock<std::mutex>& lock)
{
    if (m_loaded)
        return;
    if (m_dataDir.empty())
        m_dataDir = programDataDir();
    // Read and parsed without the lock; kept unless the folder changed meanwhile.
    const std::string dir = m_dataDir;
    lock.unlock();
    std::map<int32_t, DownloadRecord> tasks;
    std::vector<int32_t> order;
    std::string text;
    if (readWholeFile(dir + "/" + kHistoryFile, text, 16 << 20)) {
        std::vector<std::string> problems;
        const IniDocument doc = IniDocument::parse(text, &problems);
        for (std::size_t i = 0; i < problems.size() && i < 20; ++i)
            writeLog(L"DevBridge: %ls/%ls %ls", fromUtf8(dir).c_str(), fromUtf8(kHistoryFile).c_str(),
                     fromUtf8(problems[i]).c_str());
        const int64_t count = doc.number("History", "Count", 0);
        for (int64_t i = 0; i < count && i < 100000; ++i) {
            const std::string s = "Task" + std::to_string(i);
            // A missing TaskId reads as -1 and the entry is skipped. A missing DeviceId also reads
            // as -1, but that is in range and makes the task a download to the PC.
            const int64_t taskId = doc.number(s, "TaskId", -1);
            const int64_t deviceId = doc.number(s, "DeviceId", -1);
            if (taskId < 0 || taskId > INT32_MAX || deviceId < INT32_MIN || deviceId > INT32_MAX)
                continue;
            DownloadRecord r;
            r.taskId = static_cast<int32_t>(taskId);
            r.deviceId = static_cast<int32_t>(deviceId);
            r.url = fromUtf8(doc.text(s, "Url"));
            r.folder = fromUtf8(doc.text(s, "Folder"));
            r.fileName = fromUtf8(doc.text(s, "FileName"));
            r.thumbnailPath = fromUtf8(doc.text(s, "Thumbnail"));
            r.fileSize = std::max<int64_t>(0, doc.number(s, "FileSize", 0));
            // Clamped before the cast, so a number too large for 32 bits becomes the nearest limit
            // instead of an unrelated state.
            r.state = static_cast<int32_t>(std::clamp<int64_t>(doc.number(s, "State", 0), INT32_MIN, INT32_MAX));
            r.failure = fromUtf8(doc.text(s, "Failure"));
            // If two sections carry the same id, the later one's data wins but the id is listed
            // once, at its first place. saveLocked() and remove() rely on m_order naming each task
            // exactly once.
            if (tasks.insert_or_assign(r.taskId, r).second)
                order.push_back(r.taskId);
        }
    } else if (errno != ENOENT) {
        writeLog(L"DevBridge: the download history in %ls cannot be read (%ls)", fromUtf8(dir).c_str(),
                 fromUtf8(std::strerror(errno)).c_str());
    }
    lock.lock();
    if (m_loaded || m_dataDir != dir)
        return;
    m_loaded = true;
    // An id that the file has too takes the record from memory but keeps its place from the file;
    // only new ids go to the end.
    for (int32_t id : m_order) { // added meanwhile: newer than the file
        if (tasks.insert_or_assign(id, std::move(m_tasks.at(id))).second)
            order.push_back(id);
    }
    m_tasks.swap(tasks);
    m_order.swap(order);
}

// The caller holds m_mutex. The whole history is written anew, with sections numbered by position
// in m_order, so after a removal the numbers close up again: load() reads Task0 to Count-1 without
// gaps. A failed write is only logged, and the tasks in memory stay in use.
void DownloadService::saveLocked()
{
    IniDocument doc;
    doc.set("History", "Count", std::to_string(m_tasks.size()));
    int i = 0;
    for (int32_t id : m_order) {
        const DownloadRecord& r = m_tasks.at(id);
        const std::string s = "Task" + std::to_string(i++);
        doc.set(s, "TaskId", std::to_string(r.taskId));
        doc.set(s, "DeviceId", std::to_string(r.deviceId));
        doc.set(s, "Url", toUtf8(r.url));
        doc.set(s, "Folder", toUtf8(r.folder));
        doc.set(s, "FileName", toUtf8(r.fileName));
        doc.set(s, "Thumbnail", toUtf8(r.thumbnailPath));
        doc.set(s, "FileSize", std::to_string(r.fileSize));
        doc.set(s, "State", std::to_string(r.state));
        if (!r.failure.empty())
            doc.set(s, "Failure", toUtf8(r.failure));
    }
    ::mkdir(m_dataDir.c_str(), 0755);
    if (!writeFileAtomically(m_dataDir + "/" + kHistoryFile, doc.format()))
        writeLog(L"DevBridge: the download history cannot be written to %ls", fromUtf8(m_dataDir).c_str());
}

// Only records the task; run() downloads it. A line break in the url is refused because the url is
// stored as one line of the history file. An id already in use gets the new record but keeps its
// old place in the order.
uint32_t DownloadService::add(int32_t taskId, const std::wstring& url, const std::wstring& folder, int32_t device)
{
    if (url.empty() || folder.empty() || url.find_first_of(L"\r\n") != std::wstring::npos)
        return CodeBadArgument;
    std::unique_lock lock(m_mutex);
    load(lock);
    DownloadRecord r;
    r.taskId = taskId;
    r.deviceId = device;
    r.url = url;
    r.folder = folder;
    if (m_tasks.insert_or_assign(taskId, r).second)
        m_order.push_back(taskId);
    m_operations.put(std::make_shared<Operation>(taskId));
    saveLocked();
    return 0;
}

// Blocks until the download, and the import if there is one, has ended. It works on a copy of the
// record, since the lock is not held meanwhile; if the task is removed during that time,
// recordFile() and finishTask() find no record and do nothing.
uint32_t DownloadService::run(int32_t taskId)
{
    DownloadRecord task;
    std::shared_ptr<Operation> op;
    {
        std::unique_lock lock(m_mutex);
        load(lock);
        auto it = m_tasks.find(taskId);
        if (it == m_tasks.end())
            return CodeBadId;
        task = it->second;
        op = m_operations.find(taskId);
        // An unfinished operation, such as the one add() or reset() put there, is used as it is,
        // so whoever already holds it sees this run. A finished one is replaced, because its
        // progress belongs to an earlier run.
        if (!op || op->finished()) {
            op = std::make_shared<Operation>(taskId);
            m_operations.put(op);
        }
    }
    std::string file;
    std::wstring failure;
    // Declared at function level so that the temporary folder lasts until run() returns: the
    // import below still reads the video from it.
    DeviceDownloadFolder deviceFolder;
    // Stays Failed when the device folder cannot be made, so that case takes the failure path
    // below with an empty failure text.
    VideoDownloader::Outcome outcome = VideoDownloader::Outcome::Failed;
    if (task.deviceId <= 0)
        outcome = VideoDownloader::instance().run(task.url, task.folder, *op, file, failure);
    else if (deviceFolder.create(toUtf8(task.folder)))
        outcome = VideoDownloader::instance().run(task.url, fromUtf8(deviceFolder.path()), *op, file, failure);
    else
        writeLog(L"DevBridge: download task %d has no folder in %ls", taskId, task.folder.c_str());
    const bool kept = outcome == VideoDownloader::Outcome::Kept;
    if (outcome != VideoDownloader::Outcome::Done && !kept) {
        if (outcome == VideoDownloader::Outcome::Missing)
            writeLog(L"DevBridge: download task %d cannot run: the video download library is missing", taskId);
        else
            writeLog(L"DevBridge: download task %d failed or was cancelled: %ls", taskId, failure.c_str());
        // The history gets its state before the operation is marked finished, so a caller that
        // waits for the operation already finds the result. State 2 is a failed or cancelled task,
        // 3 a completed one, and reset() goes back to 0.
        finishTask(taskId, 2, failure);
        op->update([](TaskProgressRecord& r) {
            r.phase = PhaseDownloading;
            r.failed = 1;
            r.finished = 1;
        });
        return outcome == VideoDownloader::Outcome::Missing     ? CodeNoDownloader
               : outcome == VideoDownloader::Outcome::Cancelled ? CodeCancelled
                                                                : CodeReadFailed;
    }
    if (kept)
        writeLog(L"DevBridge: the video of download task %d could not take its name in %ls; it is kept as %ls", taskId,
                 task.folder.c_str(), fromUtf8(file).c_str());
    // Made before the download of a device task goes with its folder.
    recordFile(taskId, file, saveThumbnail(taskId, file), task.deviceId <= 0, kept);
    if (task.deviceId > 0) {
        // Onto the device: the import runs under the task's id, then the download goes.
        const DevBridgeStatus status = m_importToDevice(fromUtf8(file), task.deviceId, taskId);
        // The operation is looked up again by id, so the mark goes to whichever one stands in the
        // table after the import. A failed count of 3 stays 3; 0 becomes 1.
        if (status != 0) {
            // The import may end without a failed item (the device went away):
            // the task failed all the same.
            if (auto import = m_operations.find(taskId))
                import->update([](TaskProgressRecord& r) { r.failed = r.failed ? r.failed : 1;
        });
    }
    finishTask(taskId, status == 0 ? 3 : 2);
    return statusCode(status);
}
finishTask(taskId, 3);
op->finish();
return 0;
} // namespace devbridge

// Task 12 gives "thumbnails/12.jpg" below the data folder. The caller holds m_mutex, which guards
// m_dataDir.
std::string DownloadService::thumbnailPathLocked(int32_t taskId) const
{
    return m_dataDir + "/" + kThumbnailFolder + "/" + std::to_string(taskId) + ".jpg";
}

// Decoding and writing happen without the lock, which is taken only to build the path. No
// thumbnail is not an error for the download: the result is just empty.
std::string DownloadService::saveThumbnail(int32_t taskId, const std::string& file)
{
    const std::string jpeg = VideoDecoder::instance().thumbnail(file);
    if (jpeg.empty())
        return {};
    std::string path;
    {
        std::lock_guard lock(m_mutex);
        path = thumbnailPathLocked(taskId);
    }
    std::error_code ec;
    // The error code is not looked at; if the folder could not be made, the write below fails and
    // is logged.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!writeFileAtomically(path, jpeg)) {
        writeLog(L"DevBridge: the thumbnail of download task %d cannot be written", taskId);
        return {};
    }
    return path;
}

// For a device task the recorded folder stays the one asked for, since the file's own folder is
// temporary. For the PC, "/v/a.mp4" gives folder "/v" and name "a.mp4"; a kept "/v/Clip/a.mp4"
// gives folder "/v" and name "Clip/a.mp4".
void DownloadService::recordFile(int32_t taskId, const std::string& file, const std::string& thumbnail, bool toPc,
                                 bool kept)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    std::lock_guard lock(m_mutex);
    auto it = m_tasks.find(taskId);
    if (it == m_tasks.end())
        return; // removed meanwhile
    const fs::path path(file);
    it->second.fileName = fromUtf8(path.filename().string());
    if (toPc) {
        // Where it is now: the folder may have been renamed meanwhile, and
        // a kept video is named with its own folder there.
        const fs::path folder = kept ? path.parent_path().parent_path() : path.parent_path();
        it->second.folder = fromUtf8(folder.string());
        if (kept)
            it->second.fileName = fromUtf8((path.parent_path().filename() / path.filename()).string());
    }
    it->second.fileSize = ec ? 0 : static_cast<int64_t>(size);
    // Without a new thumbnail, the path from an earlier run stays in the record.
    if (!thumbnail.empty())
        it->second.thumbnailPath = fromUtf8(thumbnail);
    saveLocked();
}

void DownloadService::finishTask(int32_t taskId, int32_t state, const std::wstring& failure)
{
    std::lock_guard lock(m_mutex);
    auto it = m_tasks.find(taskId);
    if (it == m_tasks.end())
        return; // removed meanwhile
    it->second.state = state;
    // A call without a failure text clears the one left by an earlier run.
    it->second.failure = failure;
    saveLocked();
}

// Appends one value per key in the order of the keys. An unknown key gets a default value, so that
// values and keys still match by position.
uint32_t DownloadService::info(int32_t taskId, const std::list<std::wstring>& keys, std::list<CKvVarValue>* values)
{
    if (!values)
        return CodeBadArgument;
    std::unique_lock lock(m_mutex);
    load(lock);
    auto it = m_tasks.find(taskId);
    if (it == m_tasks.end())
        return CodeBadId;
    for (const std::wstring& key : keys) {
        if (key == DownloadKey::VIDEO_FILESIZE)
            values->push_back(CKvVarValue::fromInt64(it->second.fileSize));
        else if (key == DownloadKey::VIDEO_FILENAME)
            values->push_back(CKvVarValue(it->second.fileName));
        else if (key == DownloadKey::VIDEO_THUMBNAIL)
            values->push_back(CKvVarValue(it->second.thumbnailPath));
        else if (key == DownloadKey::VIDEO_FAILURE)
            values->push_back(CKvVarValue(it->second.failure));
        else
            values->push_back(CKvVarValue());
    }
    return 0;
}

uint32_t DownloadService::history(std::list<DownloadRecord>* records)
{
    if (!records)
        return CodeBadArgument;
    std::unique_lock lock(m_mutex);
    load(lock);
    for (int32_t id : m_order)
        records->push_back(m_tasks.at(id));
    return 0;
}

// Removes the record and the thumbnail, not the downloaded video. An operation still running stays
// in the table, so its progress can be followed to the end.
uint32_t DownloadService::remove(int32_t taskId)
{
    std::unique_lock lock(m_mutex);
    load(lock);
    if (!m_tasks.erase(taskId))
        return CodeBadId;
    m_order.erase(std::find(m_order.begin(), m_order.end(), taskId));
    std::error_code ec;
    std::filesystem::remove(thumbnailPathLocked(taskId), ec);
    if (auto op = m_operations.find(taskId); op && op->finished())
        m_operations.remove(taskId);
    saveLocked();
    return 0;
}

// Makes the task ready for another run(). File name, size and thumbnail of the last run stay until
// recordFile() replaces them.
uint32_t DownloadService::reset(int32_t taskId)
{
    std::unique_lock lock(m_mutex);
    load(lock);
    auto it = m_tasks.find(taskId);
    if (it == m_tasks.end())
        return CodeBadId;
    it->second.state = 0;
    it->second.failure.clear();
    m_operations.put(std::make_shared<Operation>(taskId));
    saveLocked();
    return 0;
}

} // namespace devbridge
