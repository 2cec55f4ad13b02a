// The work objects that gather and check sources before a copy: the folder
// scan over temporary trees, the window's source list, the recognition of
// the program's own exports (made by exporting a fixture device's records),
// and the iCloud jobs against the folder-device library.

#include "TransferEnv.h"

#include "transfer/ICloudJobs.h"
#include "transfer/RecordFileJobs.h"
#include "transfer/SourceListJobs.h"
#include "transfer/TransferFileTypes.h"

#include "core/controller/ContactGroups.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/SyncExec.h"

#include "DataType.h"
#include "DevBridgeTestControl.h"
#include "ThreadHandOver.h"

#include "support/FakeTools.h"
#include "support/MediaFiles.h"
#include "support/StallingMount.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace transfertest;

std::set<QString> asSet(const QList<ScannedFile>& list)
{
    std::set<QString> out;
    for (const ScannedFile& file : list)
        out.insert(file.path);
    return out;
}

// The owner of a scan: its tasks and the sources it holds already.
class ScanOwner : public QObject, public CThreadOwerObj
{
    Q_OBJECT

public:
    // Runs a scan as the PC-to-device window does, handing it the sources
    // held already; the files it reported, which are held from then on.
    QList<ScannedFile> scan(const QStringList& paths)
    {
        auto exec = std::make_unique<CRecurseFolderExec>();
        CReceiveSrcList receiver;
        connect(exec.get(), &CRecurseFolderExec::sigEmitSrcList, &receiver, &CReceiveSrcList::onReceiveSrcList);
        EXPECT_EQ(DO_EXEC(nullptr, this, std::move(exec), &CRecurseFolderExec::run, paths, known), 0u);
        for (const ScannedFile& file : receiver.srcList())
            known.insert(file.path);
        return receiver.srcList();
    }

    QSet<QString> known;
};

// What other systems leave beside media (none of it listed), by the name
// of its entry: below the chosen folder and deeper down.
const char* const ForeignEntries[] = {"._top.jpg",
                                      "music/._a.mp3",
                                      ".DS_Store",
                                      "music/deep/.DS_Store",
                                      ".thumbnails/normal/top.png",
                                      "photos/.thumbnails/thumb.jpg",
                                      ".Trash-1000/files/old.jpg",
                                      ".Trashes/501/old.jpg",
                                      ".Spotlight-V100/Store-V2/index.jpg",
                                      ".fseventsd/0000000000000001",
                                      ".git/objects/photo.jpg",
                                      "music/.svn/pristine/a.mp3",
                                      "music/.hg/store/a.mp3",
                                      ".bzr/repository/photo.jpg"};

// A tree with files at several depths, hidden entries and links, and the
// metadata of other systems.
class FolderScan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = testsupport::makeTempDir("chosen");
        outside = testsupport::makeTempDir("elsewhere");
        testsupport::writeFileBytes(outside / "far.jpg", "far");
        for (const char* file : {"top.jpg", "music/a.mp3", "music/deep/b.mp3", "music/deep/deeper/c.m4a", ".hidden.jpg",
                                 ".cache/x.jpg", "photos/.thumb.jpg"})
            testsupport::writeFileBytes(root / file, file);
        for (const char* file : ForeignEntries)
            testsupport::writeFileBytes(root / file, file);
        fs::create_directory_symlink(outside, root / "linked");
        fs::create_symlink(outside / "far.jpg", root / "far-link.jpg");
    }

    std::set<QString> under(std::initializer_list<const char*> files) const
    {
        std::set<QString> out;
        for (const char* file : files)
            out.insert(qpath(root / file));
        return out;
    }

    fs::path root;
    fs::path outside;
};

// Hidden files are listed, as the device library takes them: an export
// writes an item named ".hidden picture.jpg" under that name.
TEST_F(FolderScan, ListsTheFilesOfEveryLevelHiddenOnesTooWithoutLinks)
{
    CRecurseFolderExec exec;
    const QStringList files = exec.listFiles(qpath(root));
    EXPECT_EQ(std::set<QString>(files.begin(), files.end()),
              under({"top.jpg", "music/a.mp3", "music/deep/b.mp3", "music/deep/deeper/c.m4a", ".hidden.jpg",
                     ".cache/x.jpg", "photos/.thumb.jpg"}));
    EXPECT_EQ(exec.listFiles(qpath(root / "top.jpg")), QStringList{qpath(root / "top.jpg")}) << "a chosen file";
    EXPECT_TRUE(exec.listFiles(qpath(root / "missing")).isEmpty());
    EXPECT_EQ(exec.listFiles(qpath(root / "photos")), QStringList{qpath(root / "photos/.thumb.jpg")})
        << "a folder of hidden files only";
}

// Each name of the metadata left out, and names that only resemble one,
// which are taken; what a person chose is taken as chosen, and below it
// the same holds.
TEST_F(FolderScan, LeavesOutWhatOtherSystemsLeaveBelowTheChosenPath)
{
    struct Entry
    {
        const char* path;
        bool listed;
    };
    std::vector<Entry> entries;
    for (const char* file : ForeignEntries)
        entries.push_back({file, false});
    for (const char* file : {"_top.jpg", ".DS_Store.jpg", "music/.._a.mp3", "thumbnails/top.jpg", ".thumbnails.jpg",
                             ".Trash/old.jpg", "Trash-1000/old.jpg", ".Trashes.jpg", ".git.jpg", "git/photo.jpg",
                             ".gitted/photo.jpg", ".svn.mp3", ".hgignore/a.mp3", ".bzr.jpg"})
        entries.push_back({file, true});
    // A file named like a folder of the list, and a folder named like a file of it.
    testsupport::writeFileBytes(root / "odd/.git", "a link to a checkout");
    testsupport::writeFileBytes(root / "odd/._photos/inner.jpg", "inner");
    testsupport::writeFileBytes(root / "odd/.DS_Store/inner.jpg", "inner");
    for (const char* file : {"odd/.git", "odd/._photos/inner.jpg", "odd/.DS_Store/inner.jpg"})
        entries.push_back({file, true});
    for (const Entry& entry : entries) {
        if (entry.listed)
            testsupport::writeFileBytes(root / entry.path, entry.path);
    }

    CRecurseFolderExec exec;
    const QStringList files = exec.listFiles(qpath(root));
    for (const Entry& entry : entries)
        EXPECT_EQ(files.contains(qpath(root / entry.path)), entry.listed) << entry.path;
    EXPECT_EQ(exec.listFiles(qpath(root / "._top.jpg")), QStringList{qpath(root / "._top.jpg")}) << "a chosen file";
    EXPECT_EQ(exec.listFiles(qpath(root / "photos/.thumbnails")),
              QStringList{qpath(root / "photos/.thumbnails/thumb.jpg")})
        << "a chosen folder";
    testsupport::writeFileBytes(root / ".git/.DS_Store", "settings");
    testsupport::writeFileBytes(root / ".git/.svn/photo.jpg", "photo");
    EXPECT_EQ(exec.listFiles(qpath(root / ".git")), QStringList{qpath(root / ".git/objects/photo.jpg")})
        << "below a chosen folder";
}

TEST_F(FolderScan, LeavesOutPathsOf260CharactersOrMore)
{
    // Names that bring the whole path to exactly 259 and 260 characters.
    const fs::path folder = root / "long";
    const int room = 259 - static_cast<int>(qpath(folder).size()) - 1;
    ASSERT_GT(room, 10);
    const fs::path fits = folder / std::string(room, 'a');
    const fs::path tooLong = folder / (std::string(room, 'b') + "b");
    testsupport::writeFileBytes(fits, "259");
    testsupport::writeFileBytes(tooLong, "260");
    ASSERT_EQ(qpath(fits).size(), 259);
    ASSERT_EQ(qpath(tooLong).size(), 260);
    CRecurseFolderExec exec;
    EXPECT_EQ(exec.listFiles(qpath(folder)), QStringList{qpath(fits)});
    EXPECT_TRUE(exec.listFiles(qpath(tooLong)).isEmpty()) << "also when chosen itself";
}

TEST_F(FolderScan, DoesNotWalkBelowWhereNoFileCouldBeListed)
{
    // A chain of 1000 folders: the walk stops where paths reach 260 characters.
    fs::path deep = root / "chain";
    fs::create_directory(deep);
    for (int i = 0; i < 1000; ++i)
        fs::create_directory(deep /= "d");
    testsupport::writeFileBytes(deep / "bottom.jpg", "deep");
    testsupport::writeFileBytes(root / "chain/d/shallow.jpg", "shallow");
    CRecurseFolderExec exec;
    EXPECT_EQ(exec.listFiles(qpath(root / "chain")), QStringList{qpath(root / "chain/d/shallow.jpg")});
}

TEST_F(FolderScan, ReportsOnlyFilesTheOwnerDoesNotHoldYet)
{
    ScanOwner owner;
    owner.known.insert(qpath(root / "top.jpg"));
    // A file chosen again inside a chosen folder is reported once.
    const QList<ScannedFile> first = owner.scan(
        {qpath(root / "music"), qpath(root / "top.jpg"), qpath(root / "music/a.mp3")});
    EXPECT_EQ(first.size(), 3);
    EXPECT_EQ(asSet(first), under({"music/a.mp3", "music/deep/b.mp3", "music/deep/deeper/c.m4a"}));
    // The same choice again: everything is known now, and an empty list still arrives.
    EXPECT_TRUE(owner.scan({qpath(root / "music")}).isEmpty());
    EXPECT_EQ(asSet(owner.scan({qpath(root)})), under({".hidden.jpg", ".cache/x.jpg", "photos/.thumb.jpg"}))
        << "of the whole tree only the hidden files are new";
    EXPECT_TRUE(owner.scan({qpath(root)}).isEmpty()) << "nothing of the whole tree is new";
}

// The scan needs nothing from the thread that started it: many files are
// listed while that thread handles no events at all.
// The scan reads once, on its worker, which files of video containers are
// songs (sound alone) and hands the answer over with each file: the 1-Click
// page and the import window then count a ringtone or an MP4 of sound alone
// among the songs and a video among the movies. Other files are not read.
TEST_F(FolderScan, HandsOverWhichVideoContainersHoldSoundAlone)
{
    struct Case
    {
        const char* name;
        bool soundAlone;
        int type;
    };
    const Case cases[] = {
        {"Ring.mkv", true, DT_MusicAllSong}, {"clip.mkv", false, DT_Movies},       {"Tone.mp4", true, DT_MusicAllSong},
        {"movie.mp4", false, DT_Movies},     {"Voice.MOV", true, DT_MusicAllSong}, {"song.mp3", false, DT_MusicAllSong},
    };
    const fs::path tones = root / "tones";
    fs::create_directories(tones);
    for (const Case& c : cases) {
        const bool made = c.soundAlone ? testsupport::makeSoundOnlyVideoFile(tones / c.name)
                                       : testsupport::makeFileOfItsKind(tones / c.name);
        ASSERT_TRUE(made) << c.name;
    }
    ScanOwner owner;
    const QList<ScannedFile> found = owner.scan({qpath(tones)});
    ASSERT_EQ(found.size(), static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = std::find_if(found.begin(), found.end(),
                                       [&](const ScannedFile& f) { return f.path == qpath(tones / c.name); });
        ASSERT_NE(file, found.end());
        EXPECT_EQ(file->soundAlone, c.soundAlone);
        EXPECT_EQ(fileTypeOfPath(file->path, file->soundAlone).dataType, c.type);
    }
}

// Matroska files on a mount whose reads stall: a cancel of the scan
// reading them ends it within about a second, and the content of another
// file (a local ringtone) is read meanwhile.
TEST_F(FolderScan, ACancelEndsAScanWhoseReadsStall)
{
    const fs::path shared = root / "shared";
    fs::create_directories(shared);
    for (const char* name : {"a.mkv", "b.mkv", "c.mkv"})
        ASSERT_TRUE(testsupport::makeFileOfItsKind(shared / name));
    ASSERT_TRUE(testsupport::makeSoundOnlyVideoFile(root / "local.mkv"));
    testsupport::StallingMount mount(shared, outside / "mount");
    if (!mount.mounted())
        GTEST_SKIP() << mount.error();
    mount.stallReads(true);
    CRecurseFolderExec exec;
    bool emitted = false;
    QObject::connect(&exec, &CRecurseFolderExec::sigEmitSrcList, [&] { emitted = true; });
    const auto started = std::chrono::steady_clock::now();
    auto scan = std::async(std::launch::async, [&] { return exec.run({qpath(mount.path())}, {}); });
    ASSERT_TRUE(testsupport::waitFor([&] { return mount.stalledReads() > 0; }));
    const auto localStarted = std::chrono::steady_clock::now();
    EXPECT_TRUE(scanFile(qpath(root / "local.mkv"), [] { return false; }).soundAlone);
    EXPECT_LT(std::chrono::steady_clock::now() - localStarted, std::chrono::milliseconds(1500))
        << "the local file waited for the stalled one";
    std::this_thread::sleep_until(started + std::chrono::milliseconds(300));
    const auto cancelled = std::chrono::steady_clock::now();
    exec.cancel();
    ASSERT_EQ(scan.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto waited = std::chrono::steady_clock::now() - cancelled;
    EXPECT_EQ(scan.get(), 0u);
    EXPECT_FALSE(emitted);
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
    EXPECT_GT(mount.stalledReads(), 0) << "the read still stalls: the cancel did not wait for it";
}

TEST_F(FolderScan, ListsManyFilesWhileTheStartingThreadIsBusy)
{
    constexpr int Files = 3000;
    const fs::path many = root / "many";
    for (int i = 0; i < Files; ++i)
        testsupport::writeFileBytes(many / ("f" + std::to_string(i) + ".jpg"), "x");
    const QSet<QString> known{qpath(many / "f7.jpg"), qpath(root / "top.jpg")};
    CRecurseFolderExec exec;
    QList<ScannedFile> reported;
    QObject::connect(&exec, &CRecurseFolderExec::sigEmitSrcList, [&](QList<ScannedFile> list) { reported = list; });
    auto scan = std::async(std::launch::async, [&] { return exec.run({qpath(many), qpath(root / "top.jpg")}, known); });
    // This thread stays inside the wait: a question sent to it would never be answered.
    ASSERT_EQ(scan.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(scan.get(), 0u);
    EXPECT_EQ(reported.size(), Files - 1);
    EXPECT_FALSE(asSet(reported).count(qpath(many / "f7.jpg")));
}

TEST_F(FolderScan, CancelledScanEmitsNothing)
{
    CRecurseFolderExec exec;
    bool emitted = false;
    QObject::connect(&exec, &CRecurseFolderExec::sigEmitSrcList, [&] { emitted = true; });
    exec.cancel();
    EXPECT_EQ(exec.run({qpath(root)}, {}), 0u);
    EXPECT_FALSE(emitted);
    EXPECT_TRUE(exec.listFiles(qpath(root)).isEmpty());
}

// The window's side of CInitItemsExec: it fills the list it is asked for.
class ListWindow : public QObject, public CThreadOwerObj
{
    Q_OBJECT

public:
    QVariantList added;
    bool addedCalled = false;
    std::function<void()> whileFilling;

signals:
    void sigDevOffline(int device);

public slots:
    void onGetSrcList(QList<QVariant>* list)
    {
        *list << QVariant::fromValue(CKvID(7)) << QStringLiteral("/pc/a.jpg");
        if (whileFilling)
            whileFilling();
        handOver(list);
    }
    void onAddItems(QList<QVariant>* list)
    {
        takeOver(list);
        addedCalled = true;
        added = *list;
        handOver(list);
    }
};

TEST(InitItems, HandsTheWindowsListBackUnlessItsDeviceLeftMeanwhile)
{
    registerCoreMetaTypes();
    struct Case
    {
        const char* name;
        int offlineDevice; // reported while the window fills the list; 0: none
        quint64 status;
        bool handedBack;
    };
    for (const Case& c :
         {Case{"plain", 0, 0, true}, Case{"another device left", 4, 0, true}, Case{"its device left", 3, 1, false}}) {
        SCOPED_TRACE(c.name);
        ListWindow window;
        auto exec = std::make_unique<CInitItemsExec>(3);
        QObject::connect(&window, SIGNAL(sigDevOffline(int)), exec.get(), SLOT(onCancel(int)));
        QObject::connect(exec.get(), &CInitItemsExec::sigGetSrcList, &window, &ListWindow::onGetSrcList,
                         Qt::BlockingQueuedConnection);
        QObject::connect(exec.get(), &CInitItemsExec::sigAddItems, &window, &ListWindow::onAddItems,
                         Qt::BlockingQueuedConnection);
        if (c.offlineDevice)
            window.whileFilling = [&window, &c] { emit window.sigDevOffline(c.offlineDevice); };
        EXPECT_EQ(DO_EXEC(nullptr, &window, std::move(exec), &CInitItemsExec::run), c.status);
        EXPECT_EQ(window.addedCalled, c.handedBack);
        if (c.handedBack) {
            ASSERT_EQ(window.added.size(), 2);
            EXPECT_EQ(window.added.at(0).value<CKvID>(), CKvID(7));
            EXPECT_EQ(window.added.at(1).toString(), QStringLiteral("/pc/a.jpg"));
        }
    }
}

// Exports made by the program itself: 12 contacts and 2 notes of a device,
// exported to the PC through the copy engine, beside a photo.
class RecordFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::FixtureDevice& device = env.addDevice(1, "Anna");
        for (int i = 0; i < 12; ++i)
            device.addContact("First" + std::to_string(i), "Last" + std::to_string(i),
                              {"+44 1234 " + std::to_string(i)});
        for (const char* subject : {"Groceries", "Ideas"})
            device.addRecord(DT_Note,
                             {{"SUBJECT", "text", subject}, {"CONTENT", "text", std::string(subject) + " body"}});
        env.start();
        const fs::path pc = testsupport::makeTempDir("pc");
        CopyWindow window;
        ASSERT_EQ(window.run(std::make_unique<CDoCopyExec>(true, false),
                             side(TRANS_DEVICE2PC, {idOf({1, DT_Contact}), idOf({1, DT_Note})}),
                             side(TRANS_DEVICE2PC, {}, {qpath(pc)})),
                  0u);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pc)) {
            if (entry.path().filename() == "contact.html")
                contacts = qpath(entry.path());
            if (entry.path().filename() == "notes.html")
                notes = qpath(entry.path());
        }
        ASSERT_FALSE(contacts.isEmpty());
        ASSERT_FALSE(notes.isEmpty());
        photo = qpath(pc / "photo.jpg");
        testsupport::writeFileBytes(pc / "photo.jpg", "\xff\xd8\xff");
    }

    TransferEnv env;
    QString contacts, notes, photo;
};

TEST_F(RecordFiles, ParseCountsTheRecordsOfAnExport)
{
    struct Case
    {
        QString* file;
        quint64 status;
        int count, type; // as the receiver holds them afterwards
    };
    for (const Case& c : {Case{&contacts, 0, 12, DT_Contact}, Case{&notes, 0, 2, DT_Note}, Case{&photo, 1, 0, -1}}) {
        SCOPED_TRACE(c.file->toStdString());
        CParseFileExec exec;
        CParseFileResult result;
        QObject::connect(&exec, &CParseFileExec::sigEmitResult, &result, &CParseFileResult::onGetResult);
        EXPECT_EQ(exec.run(*c.file), c.status);
        EXPECT_EQ(result.count, c.count);
        EXPECT_EQ(result.type, c.type);
    }
    int count = -5;
    EXPECT_EQ(parseRecordFile(contacts, &count, true), DT_Contact);
    EXPECT_EQ(count, 1) << "the quick form recognises without counting";
    count = -5;
    EXPECT_EQ(parseRecordFile(photo, &count, false), -1);
    EXPECT_EQ(count, -5);
}

TEST_F(RecordFiles, ValidationNeedsAnExportOfTheType)
{
    CValidInFilesExec exec;
    EXPECT_EQ(exec.run(DT_Contact, {photo, contacts}), 0u);
    EXPECT_EQ(exec.run(DT_Contact, {photo, notes}), CValidInFilesExec::NoneFound);
    EXPECT_EQ(exec.run(DT_Note, {notes}), 0u);
    EXPECT_EQ(exec.run(-1, {photo}), CValidInFilesExec::NoneFound) << "no type matches what is no export";
    exec.cancel();
    EXPECT_EQ(exec.run(DT_Contact, {photo, contacts}), CValidInFilesExec::NoneFound);
}

// A FIFO named like a page is no export: both page checks answer at once.
TEST_F(RecordFiles, AFifoNamedLikeAPageIsNoExportAndNothingWaitsForIt)
{
    const fs::path folder = testsupport::makeTempDir("fifo");
    const fs::path fifo = folder / "contact.html";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::future<std::pair<quint64, quint64>> checked = std::async(std::launch::async, [&] {
        CParseFileExec parse;
        CValidInFilesExec valid;
        return std::pair{parse.run(qpath(fifo)), valid.run(DT_Contact, {qpath(fifo)})};
    });
    const bool answered = checked.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Lets a check stuck in open() go, as often as it waits.
    for (int i = 0; !answered && i < 30 && checked.wait_for(std::chrono::seconds(1)) != std::future_status::ready; ++i)
        if (const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
            ::close(writer);
    EXPECT_TRUE(answered) << "a check waited for a writer of the FIFO";
    const auto [parsed, validated] = checked.get();
    EXPECT_EQ(parsed, 1u);
    EXPECT_EQ(validated, CValidInFilesExec::NoneFound);
}

// Anna keeps her contacts in iCloud; Ben keeps nothing there.
class ICloudJobs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::FixtureDevice& anna = env.addDevice(1, "Anna");
        anna.set("iCloud", "Contacts", "1");
        anna.addContact("Ada", "Lovelace");
        testsupport::FixtureDevice& ben = env.addDevice(2, "Ben");
        for (const char* name : {"Grace", "Alan"})
            contactKeys.push_back(ben.addContact(name, "X"));
        noteKey = ben.addRecord(DT_Note, {{"SUBJECT", "text", "Plan"}, {"CONTENT", "text", "Plan"}});
        env.start();
    }

    TransferEnv env;
    std::vector<int32_t> contactKeys;
    int32_t noteKey = 0;
};

TEST_F(ICloudJobs, SwitchOnMaskNamesTheSyncedCategoriesAfterLoadingThem)
{
    CiCloudSwitchOnExec exec;
    CiCloudSwitchOnExecRlt result;
    QObject::connect(&exec, &CiCloudSwitchOnExec::sigEmitResult, &result, &CiCloudSwitchOnExecRlt::onGetResult);
    EXPECT_EQ(exec.run({idOf({1, DT_Contact}), idOf({1, DT_Note})}), 4u);
    EXPECT_EQ(result.mask, 4);
    std::vector<std::wstring> loads;
    for (const devbridgetest::Call& call : env.calls("DevBridge_LoadCategory"))
        loads.push_back(call.arguments);
    EXPECT_EQ(loads, (std::vector<std::wstring>{L"[1][29] [0]", L"[1][26] [0]"}));
    EXPECT_EQ(CiCloudSwitchOnExec().run({idOf({2, DT_Contact}), idOf({2, DT_Note})}), 0u);
}

// The owner of a refresh: records the types as they are reported.
class RefreshOwner : public QObject, public CThreadOwerObj
{
    Q_OBJECT

public:
    QVector<int> removed;

public slots:
    void onRemoveType(int type) { removed << type; }
};

TEST_F(ICloudJobs, RefreshListsContactsBeforeNotes)
{
    registerCoreMetaTypes();
    RefreshOwner owner;
    auto exec = std::make_unique<CRefreshiCloudTypeExec>();
    CRefreshiCloudTypeResult result;
    QObject::connect(exec.get(), &CRefreshiCloudTypeExec::sigEmitResult, &result,
                     &CRefreshiCloudTypeResult::onGetResult);
    QObject::connect(exec.get(), &CRefreshiCloudTypeExec::sigRemoveType, &owner, &RefreshOwner::onRemoveType,
                     Qt::BlockingQueuedConnection);
    EXPECT_EQ(
        DO_EXEC(nullptr, &owner, std::move(exec), &CRefreshiCloudTypeExec::run, 2, QVector<int>{DT_Note, DT_Contact}),
        0u);
    EXPECT_EQ(owner.removed, (QVector<int>{DT_Contact, DT_Note}));
    std::vector<CKvID> items;
    for (const QVariant& v : result.items)
        items.push_back(v.value<CKvID>());
    // The contacts as the contacts page lists them, under their letters, then the notes.
    EXPECT_EQ(items, (std::vector<CKvID>{contactGroupHeader(2, 'A'), idOf({2, DT_Contact, contactKeys[1]}),
                                         contactGroupHeader(2, 'G'), idOf({2, DT_Contact, contactKeys[0]}),
                                         idOf({2, DT_Note, noteKey})}));
}

} // namespace

#include "ScanJobsTest.moc"
