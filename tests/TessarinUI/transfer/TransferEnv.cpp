/*
 * Gives the transfer tests their simulated devices, a window that owns a copy, and ways to read
 * the outcome. A test adds devices, calls start(), collects ids with itemsOf(), packs them with
 * side() and passes them to CopyWindow::run(), which returns when the copy is over. During the
 * copy the engine calls back for operation ids and loading changes. Afterwards the results are
 * read either through DevBridge, as containers and their members, or from disk, as stored,
 * exported or partial files.
 */
#include "TransferEnv.h"

#include "core/tasks/SyncExec.h"

#include "DevBridgeTestControl.h"
#include "ThreadHandOver.h"

#include "support/Deadline.h"
#include "support/TestEnv.h"

#include <QDesktopServices>

#include <gtest/gtest.h>

#include <random>

namespace transfertest {

CKvID idOf(std::initializer_list<int32_t> segments)
{
    return controllertest::makeId(segments);
}

OpenedUrls::OpenedUrls()
{
    // The handler is called by its name as text, so renaming the slot open() would break this
    // without a compile error.
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
}

OpenedUrls::~OpenedUrls()
{
    // Handlers hold for the whole process, so the schemes here must be the same as in the
    // constructor.
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

std::string randomBytes(std::size_t size, unsigned seed)
{
    // The standard fixes the sequence of mt19937, so one seed gives the same bytes on every
    // platform.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

Files filesOf(const Files& files, std::initializer_list<const char*> names)
{
    Files out;
    // at() throws for a name that is not in the map, so a mistyped name cannot pass as an empty
    // file.
    for (const char* name : names)
        out[name] = files.at(name);
    return out;
}

CPrepareData side(int mode, std::list<CKvID> ids, std::list<QString> paths)
{
    CPrepareData data;
    data.mode = mode;
    data.ids = std::move(ids);
    data.paths = std::move(paths);
    return data;
}

quint64 CopyWindow::run(std::unique_ptr<CDoCopyExec> engine, const CPrepareData& src, const CPrepareData& des)
{
    // The plain pointer is taken before ownership moves into DO_EXEC. It is good only until run()
    // clears it.
    exec = engine.get();
    connect(this, SIGNAL(sigDevOffline(int)), exec, SLOT(onDevOffline(int)));
    exec->setOperationIds(std::make_shared<COperationIdSequence>([this] { return nextId(); }));
    // The worker waits until onSetLoading() has returned. This needs the engine to emit from
    // another thread, as a blocking connection within one thread deadlocks.
    connect(exec, &CDoCopyExec::sigSetLoading, this, &CopyWindow::onSetLoading, Qt::BlockingQueuedConnection);
    // The deadline lives until run() returns, so it can also fire after exec was cleared; hence
    // the null check.
    const testsupport::Deadline deadline("the copy", CopyDeadlineMs, [this] {
        if (exec)
            exec->cancel();
        devbridgetest::resetControls();
    });
    const quint64 status = DO_EXEC(nullptr, this, std::move(engine), &CDoCopyExec::doCopy, src, des);
    exec = nullptr;
    return status;
}

CKvID CopyWindow::nextId()
{
    // The lock keeps the list and the counter in step. The increment comes first, so a counter at
    // 5682 hands out 5683, then 5684.
    std::lock_guard lock(idMutex);
    handedIds << ++lastId;
    return CKvID(lastId);
}

void CopyWindow::onSetLoading(bool isLoading)
{
    loading << isLoading;
    if (duringLoading)
        duringLoading(isLoading);
}

OperationResult resultOf(int op)
{
    OperationResult result;
    DevBridge_GetResult(&result, CKvID(op));
    return result;
}

TransferEnv::TransferEnv() = default;

testsupport::FixtureDevice& TransferEnv::addDevice(int index, const std::string& name)
{
    return harness.addDevice(index, name);
}

void TransferEnv::start()
{
    harness.start();
    harness.step();
    // The calls made while starting are dropped, so calls() begins with what the test does.
    devbridgetest::clearCalls();
}

std::list<CKvID> TransferEnv::itemsOf(int device, int type)
{
    const CKvID category = idOf({device, type});
    std::list<CKvID> children;
    DevBridge_GetChildren(category, std::wstring(), &children, CKvID(0));
    std::list<CKvID> items;
    // Children come back relative to their parent, so the category is put in front to make a full
    // id.
    for (const CKvID& child : children)
        items.push_back(category + child);
    return items;
}

void PrintTo(const FileBytes& file, std::ostream* out)
{
    // FNV-1a, enough to tell two contents apart in a message.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : file.bytes)
        hash = (hash ^ c) * 1099511628211ull;
    *out << file.bytes.size() << " bytes, digest " << std::hex << hash << std::dec;
}

Files filesIn(const fs::path& folder)
{
    Files files;
    // With an error code a missing folder gives an empty map instead of an exception.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.front() != '.')
            files[name] = FileBytes{testsupport::readFileBytes(entry.path())};
    }
    return files;
}

Files TransferEnv::storedFiles(int device, int type) const
{
    for (const auto& entry : fs::directory_iterator(harness.fixture.root())) {
        const fs::path folder = entry.path() / testsupport::DeviceFixture::typeFolder(type) / "files";
        // The whole name is compared, so device 1 does not match the folder device10.
        if (entry.path().filename() == "device" + std::to_string(device))
            return filesIn(folder);
    }
    return {};
}

std::vector<TransferEnv::Container> TransferEnv::containerList(int device, int type)
{
    const auto nameOf = [](const CKvID& id) {
        std::list<CKvVarValue> values;
        DevBridge_GetAttributes(id, {L"A_NAME"}, &values);
        return values.size() == 1 && values.front().wstr() ? std::wstring(values.front().wstr()) : std::wstring();
    };
    std::vector<Container> containers;
    for (const CKvID& container : itemsOf(device, type)) {
        // The reference stays valid because the vector grows again only in the next round.
        Container& listed = containers.emplace_back(nameOf(container), std::multiset<std::wstring>());
        std::list<CKvID> entries;
        DevBridge_GetChildren(container, std::wstring(), &entries, CKvID(0));
        for (const CKvID& entry : entries)
            listed.second.insert(nameOf(container + entry));
    }
    return containers;
}

std::map<std::wstring, std::multiset<std::wstring>> TransferEnv::containersOf(int device, int type)
{
    std::map<std::wstring, std::multiset<std::wstring>> containers;
    for (auto& [name, members] : containerList(device, type))
        containers[name].insert(members.begin(), members.end());
    return containers;
}

Files TransferEnv::exportedFiles(const fs::path& folder, int type) const
{
    // The first matching folder wins and the iteration order is unspecified, so the folder should
    // hold a single export.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory() && entry.path().filename().string().rfind("Exported by Tessarin", 0) == 0)
            return filesIn(entry.path() / testsupport::DeviceFixture::typeFolder(type));
    }
    return {};
}

std::vector<std::string> TransferEnv::partialFiles(const fs::path& root)
{
    std::vector<std::string> partial;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        // rfind() from position 0 tests for a prefix only, so a name with .part- further on is not
        // counted.
        if (name.rfind(".part-", 0) == 0 || name.rfind(".tessarin-part-", 0) == 0)
            partial.push_back(entry.path().string());
    }
    return partial;
}

} // namespace transfertest
