// The three category transfers as a person runs them in the program: the
// main window opened as main opens it (style sheet, images, catalogues) with
// the two demo devices that ./build.sh run makes, and the windows opened as
// a category page opens them. Photos go to a PC folder, songs come in from
// the PC, songs go to the second device; the files are compared byte for
// byte, and the progress dialog and the result page are saved as pictures
// ("transfer-<flow>-<page>-<language>-<platform>.png").

#include "ShownProgram.h"
#include "WindowHost.h"

#include "transfer/TransPages.h"

#include "content/models/CellValues.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/MediaDetailPage.h"
#include "content/pages/PlayListDetailPage.h"
#include "content/pages/PlaylistRightPage.h"
#include "content/pages/SongDetailPage.h"
#include "content/views/ItemListView.h"
#include "content/views/ToolBarOp.h"

#include "core/controller/UIController.h"
#include "core/device/DeviceGateway.h"
#include "device/CategoryDetailPage.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "shell/MainWin.h"
#include "widgets/Progress.h"
#include "widgets/SyncButton.h"

#include "DataType.h"
#include "DevBridgeTestControl.h"

#include "support/MediaFiles.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

using looktest::ShownProgram;
using testsupport::PopupAnswer;
using transfertest::ScriptedFileDialogs;
using transfertest::WindowHost;
using transfertest::WindowRun;

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A line of a page, its picture beside its text, has as much room on its left as on its right.
void expectCentred(const QWidget* page, const QLabel* text)
{
    ASSERT_TRUE(text);
    QRect line = text->geometry();
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        const QRect r = label->geometry();
        if (label->isVisible() && !label->pixmap(Qt::ReturnByValue).isNull() && r.top() < line.bottom()
            && r.bottom() > line.top())
            line |= r;
    }
    EXPECT_NEAR(line.left(), page->width() - 1 - line.right(), 60) << text->text().toStdString();
}

std::map<std::string, std::string> filesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            files[entry.path().filename().string()] = testsupport::readFileBytes(entry.path());
    }
    return files;
}

// The items of a category of a device, in the library's order.
std::list<CKvID> itemsOf(int device, int type, int count)
{
    CKvID category(device);
    category.append(CKvID(type));
    QVector<CKvID> ids;
    CUIController::instance()->getChildren(category, &ids, false, true);
    std::list<CKvID> out;
    for (const CKvID& id : ids) {
        if (static_cast<int>(out.size()) < count)
            out.push_back(id);
    }
    return out;
}

class TransferLook : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        const ShownProgram::DemoDevices devices = program.openWithDemoDevices();
        ASSERT_FALSE(devices.phone.empty());
        iphone = devices.phone;
        ipad = devices.tablet;
        popups = std::make_unique<testsupport::PopupAnswerer>();
        popups->passOver([](QWidget* window) { return qobject_cast<CTransforWizard*>(window) != nullptr; });
    }

    void TearDown() override { devbridgetest::resetControls(); }

    // The page of a category, laid over the device page.
    std::unique_ptr<WindowHost> pageOf(int device, int type)
    {
        auto host = std::make_unique<WindowHost>(device, type, &program.window());
        QWidget* area = &program.devicePage();
        host->setGeometry(QRect(area->mapTo(&program.window(), QPoint(0, 0)), area->size()));
        host->setAutoFillBackground(true);
        host->show();
        return host;
    }

    // Saves the screen while the copy waits after its first bytes, then lets it go on.
    void shootProgress(WindowHost& host, const QString& name, std::function<bool()> firstArrived)
    {
        host.duringCopy = [this, name, firstArrived](CTransforWizard& window) {
            ASSERT_TRUE(testsupport::waitUntil(firstArrived));
            ASSERT_TRUE(
                testsupport::waitUntil([&] { return window.progressWidget()->bar()->progressBar()->value() > 0; }));
            QApplication::processEvents();
            EXPECT_TRUE(looktest::textFits(window.leftButton()));
            EXPECT_TRUE(window.isAncestorOf(window.leftButton()));
            progressText = window.progressWidget()->bar()->descriptionLabel()->text();
            program.save(program.picture(), name);
            devbridgetest::resumeTransfers();
        };
    }

    ShownProgram program{GetParam()};
    fs::path iphone, ipad;
    ScriptedFileDialogs dialogs;
    // Made once the main window is open, so the splash is not taken for a popup.
    std::unique_ptr<testsupport::PopupAnswerer> popups;
    QString progressText;
};

TEST_P(TransferLook, ExportOfThreePhotosToAPcFolder)
{
    const fs::path pc = testsupport::makeTempDir("pc");
    dialogs.folderAnswers = {qpath(pc)};
    const std::list<CKvID> photos = itemsOf(1, DT_Photo, 3);
    ASSERT_EQ(photos.size(), 3u);
    auto page = pageOf(1, DT_Photo);
    devbridgetest::pauseTransfersAfter(1);
    shootProgress(*page, QStringLiteral("transfer-export-progress"), [] { return true; });
    const WindowRun run = page->exportToPc(photos);

    EXPECT_FALSE(run.accepted);
    EXPECT_EQ(run.copyResult, 0u);
    EXPECT_FALSE(progressText.isEmpty());
    // Three photos, each as the device holds it.
    fs::path exported;
    for (const fs::directory_entry& entry : fs::directory_iterator(pc))
        exported = entry.path() / "Photos";
    const auto files = filesIn(exported);
    ASSERT_EQ(files.size(), 3u);
    const auto originals = filesIn(iphone / "Photos" / "files");
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(originals.count(name)) << name;
        EXPECT_TRUE(originals.at(name) == bytes) << name;
    }
    ASSERT_TRUE(run.result);
    ASSERT_TRUE(testsupport::waitUntil([&] { return run.result->isVisible(); }));
    QApplication::processEvents();
    program.save(program.picture(), QStringLiteral("transfer-export-result"));
}

TEST_P(TransferLook, ImportOfSongsCancelledAfterTheFirst)
{
    const fs::path pc = testsupport::makeTempDir("pc");
    const auto songs = filesIn(ipad / "Music" / "files");
    ASSERT_GE(songs.size(), 3u);
    QStringList chosen;
    std::map<std::string, std::string> renamed;
    for (const auto& [name, bytes] : songs) {
        const std::string newName = "From PC " + name;
        testsupport::writeFileBytes(pc / newName, bytes);
        chosen << qpath(pc / newName);
        renamed[newName] = bytes;
    }
    dialogs.fileAnswers = {chosen};
    auto page = pageOf(1, DT_MusicAllSong);
    const auto stored = [this] {
        std::map<std::string, std::string> out;
        for (const auto& [name, bytes] : filesIn(iphone / "Music" / "files"))
            if (name.rfind("From PC ", 0) == 0)
                out[name] = bytes;
        return out;
    };
    const size_t firstSize = renamed.begin()->second.size();
    devbridgetest::pauseTransfersAfter(static_cast<int64_t>(firstSize) + 1);
    popups->answerNext(PopupAnswer::run([this](QWidget* question) {
        program.save(program.picture(), QStringLiteral("transfer-import-question"));
        PopupAnswer::press(QStringLiteral("OkButton")).apply(question);
    }));
    page->duringCopy = [&](CTransforWizard& window) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return stored().size() == 1; }));
        ASSERT_TRUE(testsupport::waitUntil([&] { return window.progressWidget()->bar()->progressBar()->value() > 0; }));
        QApplication::processEvents();
        program.save(program.picture(), QStringLiteral("transfer-import-progress"));
        window.leftButton()->click();
    };
    const WindowRun run = page->importInto(CKvID(1) + CKvID(DT_MusicAllSong));

    EXPECT_FALSE(run.accepted);
    EXPECT_EQ(run.copyResult, 2u);
    const auto arrived = stored();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_TRUE(renamed.at(arrived.begin()->first) == arrived.begin()->second);
    ASSERT_TRUE(run.result);
    ASSERT_TRUE(testsupport::waitUntil([&] { return run.result->isVisible(); }));
    QApplication::processEvents();
    program.save(program.picture(), QStringLiteral("transfer-import-result"));
}

TEST_P(TransferLook, SongsToTheSecondDeviceUntilItIsUnplugged)
{
    const auto songs = filesIn(iphone / "Music" / "files");
    const std::list<CKvID> ids = itemsOf(1, DT_MusicAllSong, 100);
    ASSERT_EQ(ids.size(), songs.size());
    auto page = pageOf(1, DT_MusicAllSong);
    const auto before = filesIn(ipad / "Music" / "files");

    // A first copy of every song, byte for byte.
    devbridgetest::pauseTransfersAfter(1);
    shootProgress(*page, QStringLiteral("transfer-device-progress"), [] { return true; });
    const WindowRun copied = page->copyToDevice(ids, 2);
    EXPECT_TRUE(copied.accepted);
    const auto after = filesIn(ipad / "Music" / "files");
    EXPECT_EQ(after.size(), before.size() + songs.size());
    for (const auto& [name, bytes] : songs) {
        int same = 0;
        for (const auto& [stored, storedBytes] : after)
            same += !before.count(stored) && storedBytes == bytes;
        EXPECT_EQ(same, 1) << name;
    }

    // A second copy, during which the iPad is unplugged after its first song.
    devbridgetest::pauseTransfersAfter(static_cast<int64_t>(songs.begin()->second.size()) + 1);
    popups->answerNext(PopupAnswer::run([this](QWidget* notice) {
        program.save(program.picture(), QStringLiteral("transfer-device-notice"));
        PopupAnswer::press(QStringLiteral("OkButton")).apply(notice);
    }));
    page->duringCopy = [&](CTransforWizard&) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return filesIn(ipad / "Music" / "files").size() > after.size(); }));
        fs::rename(ipad, program.devicesRoot().parent_path() / "unplugged iPad");
    };
    const WindowRun lost = page->copyToDevice(ids, 2);
    EXPECT_FALSE(lost.accepted);
    ASSERT_TRUE(testsupport::waitUntil([&] { return popups->count() >= 1; }, 60000)) << "no disconnect notice";
    EXPECT_TRUE(popups->seen()[0].text.contains(QStringLiteral("Demo iPad"))) << popups->seen()[0].text.toStdString();
    ASSERT_TRUE(lost.result);
    EXPECT_EQ(lost.result->lostName(), QStringLiteral("Demo iPad"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return lost.result->isVisible(); }));
    QApplication::processEvents();
    expectCentred(lost.result, lost.result->disconnectedLabel());
    // The song that reached the tablet before it went was never listed there: nothing counts as transferred.
    EXPECT_EQ(lost.result->partialLabel(), nullptr);
    program.save(program.picture(), QStringLiteral("transfer-device-result"));
}

// Songs of every kind the Music page's dialog offers come in from the PC:
// those the device plays as they are, a WMA converted to MP3 first, and a
// MIDI file nothing here can read refused by name. The Music page then lists
// them with their sizes.
TEST_P(TransferLook, EverySongTheMusicDialogOffersReachesTheMusicPage)
{
    const fs::path pc = testsupport::makeTempDir("pc");
    QStringList chosen;
    for (const char* name : {"Book.m4b", "Bought.m4p", "Tone.m4r", "Radio.aac", "Take.wav", "Old.wma", "Tune.mid",
                             "Lossless.flac", "Vorbis.ogg", "Studio.aiff"}) {
        ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / name)) << name;
        chosen << qpath(pc / name);
    }
    const auto before = filesIn(iphone / "Music" / "files");
    dialogs.fileAnswers = {chosen};
    auto page = pageOf(1, DT_MusicAllSong);
    bool tipNamesFiles = false;
    page->whenShown = [&](CTransforWizard& window) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return window.pageKind() == CTransforWizard::TranscodePage; }));
        QApplication::processEvents();
        const QString tip = QObject::tr("Some files need to be converted before transferring to play on the device. "
                                        "(Those files won't be transferred if skipping)");
        for (const QLabel* label : window.findChildren<QLabel*>())
            tipNamesFiles = tipNamesFiles || (label->isVisible() && label->text() == tip);
        program.save(program.picture(), QStringLiteral("transfer-import-convert"));
        window.leftButton()->click();
    };
    const WindowRun run = page->importInto(CKvID(1) + CKvID(DT_MusicAllSong));

    EXPECT_TRUE(tipNamesFiles) << "the question names files, not videos, when songs are among them";
    std::map<std::string, std::string> arrived;
    for (const auto& [name, bytes] : filesIn(iphone / "Music" / "files"))
        if (!before.count(name))
            arrived[name] = bytes;
    std::set<std::string> names;
    qint64 bytes = 0;
    for (const auto& [name, content] : arrived) {
        names.insert(name);
        bytes += static_cast<qint64>(content.size());
    }
    EXPECT_EQ(names, (std::set<std::string>{"Book.m4b", "Bought.m4p", "Tone.m4r", "Radio.aac", "Take.wav", "Old.mp3",
                                            "Lossless.flac", "Vorbis.ogg", "Studio.aiff"}));
    EXPECT_EQ(arrived.at("Book.m4b"), testsupport::readFileBytes(pc / "Book.m4b"));
    ASSERT_TRUE(run.result);
    ASSERT_TRUE(testsupport::waitUntil([&] { return run.result->isVisible(); }));
    QApplication::processEvents();
    program.save(program.picture(), QStringLiteral("transfer-import-songs-result"));
    OperationResult result;
    ASSERT_EQ(gateway::result(run.operationId, &result), 0u);
    EXPECT_EQ(result.failedPerType, (std::map<int, std::list<std::wstring>>{{DT_MusicAllSong, {L"Tune.mid"}}}));

    // The Music page, as the category page fills it, counts them and their bytes.
    const std::list<CKvID> listed = itemsOf(1, DT_MusicAllSong, 1000);
    CMediaDetailPage songs(CKvID(1) + CKvID(DT_MusicAllSong), nullptr);
    songs.buildPages();
    songs.setItems(QVector<CKvID>(listed.begin(), listed.end()), false);
    songs.model()->setCheckStates(QVector<CKvID>(listed.begin(), listed.end()), ItemChecked);
    std::list<CKvID> checked;
    qint64 shownBytes = 0;
    ASSERT_TRUE(songs.checkedItems(checked, shownBytes));
    EXPECT_EQ(checked.size(), before.size() + arrived.size());
    qint64 beforeBytes = 0;
    for (const auto& [name, content] : before)
        beforeBytes += static_cast<qint64>(content.size());
    EXPECT_EQ(shownBytes, beforeBytes + bytes);
}

// Songs of every kind while the phone is unplugged after the first has arrived:
// the notice names it, and what did not arrive is never counted as done.
TEST_P(TransferLook, SongsOfEveryKindUntilThePhoneIsUnplugged)
{
    const fs::path pc = testsupport::makeTempDir("pc");
    QStringList chosen;
    for (const char* name : {"A.m4b", "B.m4r", "C.wav", "D.wma", "E.flac", "F.ogg"}) {
        ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / name)) << name;
        chosen << qpath(pc / name);
    }
    const auto before = filesIn(iphone / "Music" / "files");
    dialogs.fileAnswers = {chosen};
    auto page = pageOf(1, DT_MusicAllSong);
    page->whenShown = [](CTransforWizard& window) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return window.pageKind() == CTransforWizard::TranscodePage; }));
        // Clicked once this handler has returned, so that the copy is watched as it runs.
        QTimer::singleShot(0, window.leftButton(), &QAbstractButton::click);
    };
    devbridgetest::pauseTransfersAfter(static_cast<int64_t>(fs::file_size(pc / "A.m4b")) + 1);
    popups->answerNext(PopupAnswer::press(QStringLiteral("OkButton")));
    page->duringCopy = [&](CTransforWizard&) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return filesIn(iphone / "Music" / "files").size() > before.size(); }));
        fs::rename(iphone, program.devicesRoot().parent_path() / "unplugged iPhone");
    };
    const WindowRun lost = page->importInto(CKvID(1) + CKvID(DT_MusicAllSong));

    EXPECT_FALSE(lost.accepted);
    ASSERT_TRUE(testsupport::waitUntil([&] { return popups->count() >= 1; }, 60000)) << "no disconnect notice";
    EXPECT_TRUE(popups->seen()[0].text.contains(QStringLiteral("Demo iPhone"))) << popups->seen()[0].text.toStdString();
    ASSERT_TRUE(lost.result);
    EXPECT_EQ(lost.result->lostName(), QStringLiteral("Demo iPhone"));
    OperationResult result;
    ASSERT_EQ(gateway::result(lost.operationId, &result), 0u);
    int done = 0;
    for (const auto& [type, count] : result.countPerType)
        done += count;
    std::size_t failed = 0;
    for (const auto& [type, names] : result.failedPerType)
        failed += names.size();
    // The phone went before its table was written: nothing counts as done, every song is named.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 6u);
    const auto after = filesIn(program.devicesRoot().parent_path() / "unplugged iPhone" / "Music" / "files");
    EXPECT_LE(after.size(), before.size() + 1) << "nothing reaches the phone after it went";
    ASSERT_TRUE(testsupport::waitUntil([&] { return lost.result->isVisible(); }));
    QApplication::processEvents();
    program.save(program.picture(), QStringLiteral("transfer-import-unplugged"));
}

// Tagged songs come in from the PC through the Music page's import window;
// the Music page, read again with its Refresh, lists each under its title
// with its artist (and an untagged one under its file's name without the
// extension and the blanks around it), as the page shows them in its list:
// an ID3v1 tag in Latin-1 as it reads in Windows-1252, a mostly UTF-8 one
// with its UTF-8 characters, an overlong form never as UTF-8 and a title
// without its bidirectional override.
TEST_P(TransferLook, ImportedSongsAreListedByTheirTags)
{
    struct Song
    {
        const char* file;
        testsupport::SongTags tags; // as written; bytes as they are in ID3v1
        QString name; // listed under
        QString artist; // shown
        bool id3v1 = false;
    };
    const std::vector<Song> songs = {
        {"BeatThee.mp3",
         {"Beat Thee", "Alan Smithee", "Test Album"},
         QStringLiteral("Beat Thee"),
         QStringLiteral("Alan Smithee")},
        {"lossless.flac",
         {"Ünïcode Title", "Zoë Quartet", "Flac Album"},
         QStringLiteral("Ünïcode Title"),
         QStringLiteral("Zoë Quartet")},
        {"vorbis.ogg",
         {"Vorbis Song", "Ogg Artist", "Ogg Album"},
         QStringLiteral("Vorbis Song"),
         QStringLiteral("Ogg Artist")},
        {"Plain Song.mp3", {}, QStringLiteral("Plain Song"), QString()},
        {" spaced .mp3", {}, QStringLiteral("spaced"), QString()},
        {"latin1.mp3",
         {"Bj\xF6rk",
          "\xC9"
          "dith Piaf",
          ""},
         QStringLiteral("Björk"),
         QStringLiteral("Édith Piaf"),
         true},
        {"stray.mp3",
         {"\x85Gran d\xC3\xAD"
          "a",
          "Sigur R\xF3s", ""},
         QStringLiteral("…Gran día"),
         QStringLiteral("Sigur Rós"),
         true},
        {"overlong.mp3", {"Over\xC0\x80long", "", ""}, QStringLiteral("OverÀ€long"), QString(), true},
        {"disguised.mp3", {"Holiday\u202Egpj.exe", "", ""}, QStringLiteral("Holidaygpj.exe"), QString()},
    };
    // A Western locale, whatever the machine's (English leaves the code page to it).
    const testsupport::ScopedVariable locale("LC_ALL", "en_US.UTF-8");
    const fs::path pc = testsupport::makeTempDir("pc");
    QStringList chosen;
    for (const Song& song : songs) {
        ASSERT_TRUE(song.id3v1 ? testsupport::makeId3v1Song(pc / song.file, song.tags)
                               : testsupport::makeTaggedSong(pc / song.file, song.tags))
            << song.file;
        chosen << qpath(pc / song.file);
    }
    dialogs.fileAnswers = {chosen};
    {
        auto page = pageOf(1, DT_MusicAllSong);
        const WindowRun run = page->importInto(CKvID(1) + CKvID(DT_MusicAllSong));
        EXPECT_TRUE(run.accepted) << "every song arrived";
        EXPECT_EQ(run.copyResult, 0u);
        OperationResult result;
        ASSERT_EQ(gateway::result(run.operationId, &result), 0u);
        EXPECT_EQ(result.countPerType, (std::map<int, int>{{DT_MusicAllSong, static_cast<int>(songs.size())}}));
    }

    CCategoryPage* categories = program.showGridOf(1);
    ASSERT_NE(categories, nullptr);
    emit categories->grid()->sigShowType(DT_Music);
    auto* music = dynamic_cast<CPlayListDetailPage*>(categories->detailPage()->pageOfType(DT_Music));
    ASSERT_NE(music, nullptr);
    categories->detailPage()->onToolBarOperate(TBO_REFRESH, music->getID());
    // The song list of the page ("All songs"), with the imported songs, in list mode.
    const auto songList = [&] { return music->rightPage()->currentSongPage(); };
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return songList() && songList()->model()->rowCount() >= static_cast<int>(songs.size()) + 12
               && !categories->detailPage()->isBusy();
    })) << "the demo device's 12 songs and the imported ones: "
        << (songList() ? songList()->model()->rowCount() : -1);
    SongDetailPage* list = songList();
    list->switchViewMode(false);
    list->listView()->scrollToBottom();
    const auto cell = [&](int row, int column) { return list->model()->index(row, column).data(Qt::ToolTipRole); };
    const auto rowOf = [&](const QString& name) {
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (cell(row, 0).value<iconNameNode>().name == name)
                return row;
        return -1;
    };
    ASSERT_TRUE(testsupport::waitUntil([&] {
        QApplication::processEvents();
        return std::all_of(songs.begin(), songs.end(), [&](const Song& song) { return rowOf(song.name) >= 0; });
    }));
    program.save(program.picture(), QStringLiteral("music-page-tagged-songs"));

    const int artist = 1; // the Artist column of the song list
    for (const Song& song : songs) {
        SCOPED_TRACE(song.file);
        const QModelIndex shown = list->model()->index(rowOf(song.name), artist);
        EXPECT_EQ(shown.data(Qt::ToolTipRole).toString(), song.artist);
        EXPECT_TRUE(list->listView()->viewport()->rect().intersects(list->listView()->visualRect(shown)));
    }
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QString name = cell(row, 0).value<iconNameNode>().name;
        EXPECT_FALSE(name.contains(QRegularExpression(QStringLiteral("\\.(mp3|flac|ogg)$")))) << name.toStdString();
    }
}

// Language ids as the language menu numbers them.
INSTANTIATE_TEST_SUITE_P(Languages, TransferLook, ::testing::Values(0, 2),
                         [](const auto& info) { return std::string(info.param == 0 ? "en" : "de"); });

} // namespace
