#pragma once

// What the transfer tests share: folder devices behind the device
// controller, usage actions recorded by the statistics stand-in, a stand-in
// for the window that owns a copy (hands out operation ids, follows the
// loading state, owns the task), and readers of what landed where.

#include "transfer/DoCopyExec.h"
#include "transfer/PrepareData.h"

#include "TessarinUI/core/ControllerHarness.h"
#include "TessarinUI/widgets/PlaceholderRes.h"

#include "core/tasks/SyncTaskMgr.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVector>

#include <atomic>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace transfertest {

namespace fs = std::filesystem;

CKvID idOf(std::initializer_list<int32_t> segments);
// Bytes that differ from file to file (the seed picks them).
std::string randomBytes(std::size_t size, unsigned seed);
QString qpath(const fs::path& path);

// The bytes of one file. A failed comparison prints their size and a
// digest, not megabytes of bytes.
struct FileBytes
{
    std::string bytes;
    bool operator==(const FileBytes& other) const { return bytes == other.bytes; }
};
void PrintTo(const FileBytes& file, std::ostream* out);
// File name -> bytes.
using Files = std::map<std::string, FileBytes>;
// The files of a folder (not its sub-folders), hidden ones left out.
Files filesIn(const fs::path& folder);
// The named files of files.
Files filesOf(const Files& files, std::initializer_list<const char*> names);
// A side as the windows fill it.
CPrepareData side(int mode, std::list<CKvID> ids, std::list<QString> paths = {});

// The window a copy belongs to: passes the engine its ids as the category
// windows do (ids from 5683 on), answers its loading signal and owns the task.
class CopyWindow : public QObject, public CThreadOwerObj
{
    Q_OBJECT

public:
    // Runs doCopy of exec through DO_EXEC, connected as the windows connect it.
    // The engine mints its ids through nextId (the first before the copy, on this thread).
    // A copy still running after CopyDeadlineMs fails the test; it is then
    // cancelled and the library's holds and pauses let go, so that it returns.
    quint64 run(std::unique_ptr<CDoCopyExec> exec, const CPrepareData& src, const CPrepareData& des);
    // Far beyond any copy of the tests, even on a loaded machine.
    static constexpr int CopyDeadlineMs = 30000;

    // The engine of the running transfer (null outside run()).
    CDoCopyExec* exec = nullptr;
    QVector<int> handedIds;
    QVector<bool> loading;
    // Runs inside each sigSetLoading, on the GUI thread, while the worker waits.
    std::function<void(bool)> duringLoading;
    std::atomic<int> lastId{5682};
    std::mutex idMutex;

    CKvID nextId();

signals:
    void sigDevOffline(int device);

public slots:
    void onSetLoading(bool isLoading);
};

// What the program asked the desktop to open (file, http and https URLs)
// while the object lives.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    OpenedUrls();
    ~OpenedUrls() override;
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// One finished operation as the result pages read it.
OperationResult resultOf(int op);

class TransferEnv
{
public:
    TransferEnv();

    testsupport::FixtureDevice& addDevice(int index, const std::string& name = "Test iPhone");
    // Writes the devices, starts the controller and lets the library see them.
    void start();
    // The items of a category of a device, as full ids in the library's order.
    static std::list<CKvID> itemsOf(int device, int type);
    // The media files stored in a device's category.
    Files storedFiles(int device, int type) const;
    // The containers (albums, playlists) of a device's category by name, each with its members' names.
    static std::map<std::wstring, std::multiset<std::wstring>> containersOf(int device, int type);
    // The same, one entry per container (two of one name stay apart).
    using Container = std::pair<std::wstring, std::multiset<std::wstring>>;
    static std::vector<Container> containerList(int device, int type);
    // The files in the category folder of an export under folder.
    Files exportedFiles(const fs::path& folder, int type) const;
    // Files of unfinished writes (".part-*", ".tessarin-part-*") anywhere under root.
    static std::vector<std::string> partialFiles(const fs::path& root);
    // Calls of one entry point since the last clear.
    std::vector<devbridgetest::Call> calls(const std::string& function) const { return harness.calls(function); }
    QStringList usageActions() const { return res.usageActions(); }

    PlaceholderRes res;
    controllertest::ControllerHarness harness;
};

} // namespace transfertest
