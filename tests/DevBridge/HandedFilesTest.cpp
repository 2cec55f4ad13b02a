// Every file handed to an operation is stored whole, as it was when it was
// opened, or named as failed with its reason: the files handed are the files
// stored plus the files named, the device (or the PC folder of an export)
// holds nothing else, nothing of a conversion stays in the conversion folder
// and no outside program outlives the operation or its process. One row per
// operation and hostile input: imports, then copies and exports.
// Each operation runs in a process of its own: a fault may hang it for good,
// and one row kills it on purpose.

#include "BridgeTestSupport.h"
#include "DataType.h"
#include "Status.h"

#include "support/FakeTools.h"
#include "support/ForkedChild.h"
#include "support/MainLog.h"
#include "support/MediaFiles.h"
#include "support/OpenWatch.h"
#include "support/RefusingFolder.h"
#include "support/SharedMapping.h"
#include "support/SmallFolder.h"
#include "support/TimeBudget.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace devbridgetests;
using testsupport::DeviceFixture;
using testsupport::FixtureDevice;
using testsupport::ForkedChild;
namespace fs = std::filesystem;

namespace {

constexpr int Music = DT_MusicAllSong;
constexpr int Movies = DT_Movies;
constexpr int Operation = 800;
constexpr int64_t kMiB = 1 << 20;
constexpr int64_t Free = 256 * kMiB;
// The library copies 4 MiB a step: a pause after the first step of a larger
// file comes while it is copied.
constexpr int64_t CopyStep = 4 * kMiB;
// A song that converts whole, and one long enough to damage in the middle.
constexpr double FineSeconds = 20;
constexpr double LongSeconds = 120;
// The longest an operation of a row may take on a busy machine.
constexpr std::chrono::seconds OperationLimit{240};

// A file handed to the operation and what must become of it.
struct Handed
{
    enum class Fate
    {
        StoredAsIs, // on the device byte for byte as handed
        Converted, // on the device as an MP3 (a video as an MP4) of its whole length
        Named, // among the failed files, with code as the status and reason as the result's
    };
    std::string name;
    Fate fate;
    uint32_t code = 0;
    FailReason reason = FailReason::Unknown;
};

// What a row works in.
struct Scene
{
    DeviceFixture devices{testsupport::makeTempDir("devices")};
    FixtureDevice* phone = nullptr;
    FixtureDevice* pad = nullptr; // the destination of a copy
    fs::path pc = testsupport::makeTempDir("pc");
    // Where a row moves the PC folder during an export.
    fs::path movedPc = pc.parent_path() / (pc.filename().string() + " renamed");
    int64_t free = Free; // the destination device's free space before the operation
    std::map<std::string, std::string> handedBytes; // of the files stored as they are
    std::map<std::string, int32_t> songKeys; // of the songs on the phone, by name
    std::string planted; // the name at which a row plants something in the export
    std::optional<testsupport::FakeToolFolder> tools;
    std::optional<testsupport::RefusingFolder> refusing;
    std::unique_ptr<ForkedChild> writer; // another program writing to a handed file meanwhile
    std::optional<testsupport::OpenWatch> watch; // of a file that nothing may open
    // Another device, outside the devices root, that a row puts at the place
    // of one of the operation's; its files as they were before.
    std::optional<DeviceFixture> elsewhere;
    FixtureDevice* other = nullptr;
    std::map<fs::path, std::string> otherBefore;
    ino_t otherInode = 0; // of its folder
};

struct HostileInput
{
    const char* operation;
    const char* input;
    std::vector<Handed> handed;
    // In the test's process, before the operation: the files and the ground.
    std::function<void(Scene&)> prepare;
    // In the operation's process, before the library starts.
    std::function<void()> beforeStart;
    // The operation waits once it has moved this many bytes (-1: never)
    // while `during` runs in its process.
    int64_t pauseAt = -1;
    std::function<void(Scene&)> during;
    // A file handed to an earlier run that is killed while it converts it;
    // the run checked is the next start's.
    std::string killedWhileConverting;
    // The category the files are handed to (Movies: videos only).
    int category = Music;
    // What the log must say afterwards, when anything.
    std::string logged;
};

void PrintTo(const HostileInput& row, std::ostream* os)
{
    *os << row.operation << ": " << row.input;
}

std::string pattern(std::size_t size, char seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + static_cast<char>(i % 251));
    return bytes;
}

fs::path conversionFolder()
{
    return testsupport::TestEnv::current().tmp() / "Tessarin" / "Video";
}

// A song the import copies as it is: real frames, then filler.
void storedAsIs(Scene& scene, const std::string& name, std::size_t size)
{
    scene.handedBytes[name] = testsupport::songBytes(size, static_cast<unsigned char>(name[0]));
    testsupport::writeFileBytes(scene.pc / name, scene.handedBytes[name]);
}

void wma(Scene& scene, const std::string& name, double seconds, const std::vector<std::string>& tags = {})
{
    std::vector<std::string> encoding = {"-c:a", "wmav2", "-b:a", "64k", "-f", "asf"};
    encoding.insert(encoding.end(), tags.begin(), tags.end());
    ASSERT_TRUE(testsupport::makeAudio(scene.pc / name, seconds, encoding));
}

// FLAC named as WMA: 15 KB that decode to an hour, 86 MB as MP3.
void hourOfSilence(Scene& scene, const std::string& name)
{
    ASSERT_TRUE(
        testsupport::makeSilence(scene.pc / name, 3600, {"-c:a", "flac", "-frame_size", "65535", "-f", "flac"}));
    ASSERT_LT(fs::file_size(scene.pc / name), 64u << 10);
}

// In the operation's process, before the library starts: a conversion that
// is not bounded meets this limit first, and is ended as a program that failed.
void conversionTripwire()
{
    const rlimit tripwire{static_cast<rlim_t>(32 * kMiB), RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &tripwire);
}

// Writes over the whole file, its size unchanged, and puts its times back,
// as `rsync -t --inplace` or a tag editor that keeps the file time does.
void rewriteKeepingTimes(const fs::path& path)
{
    struct stat before = {};
    ::stat(path.c_str(), &before);
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out)
        << pattern(static_cast<std::size_t>(before.st_size), 'T');
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A second name of a file, beside its folder.
fs::path secondName(const fs::path& file)
{
    return file.parent_path().parent_path() / (file.parent_path().filename().string() + " " + file.filename().string());
}

// What other programs do to a file while it is read.
void renameIt(const fs::path& file)
{
    fs::rename(file, file.parent_path() / ("renamed " + file.filename().string()));
}

void moveIntoAnArtistFolder(const fs::path& file)
{
    fs::create_directory(file.parent_path() / "Artist");
    fs::rename(file, file.parent_path() / "Artist" / file.filename());
}

// As a backup tool that read the file does.
void putItsAccessTimeBack(const fs::path& file)
{
    struct stat before = {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const struct timespec times[2] = {before.st_atim, {0, UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

void rewriteKeepingTimesAndLink(const fs::path& file)
{
    rewriteKeepingTimes(file);
    fs::create_hard_link(file, secondName(file));
}

// The file had a second name (secondName) before.
void rewriteKeepingTimesAndUnlink(const fs::path& file)
{
    rewriteKeepingTimes(file);
    fs::remove(secondName(file));
}

// The conversion folder of the operation's process, with room for a few
// megabytes only (set in the operation's process, before the library starts).
constexpr int64_t SmallFolderBytes = 8 * kMiB;
void smallConversionFolder()
{
    if (!testsupport::mountSmallFolder(conversionFolder(), SmallFolderBytes))
        std::cerr << "the conversion folder could not be made small\n";
}

// Another program holds the song mapped shared and written through before
// the import, so that its next writes through the mapping fault on no page;
// it rewrites the song so (same size) while ffmpeg (a fake that waits for
// it, then converts by copying what it reads) converts it.
void rewrittenThroughAMappingWhileConverted(Scene& scene)
{
    storedAsIs(scene, "kept.mp3", kMiB);
    wma(scene, "mapped.wma", FineSeconds);
    if (testsupport::onTmpfs(scene.pc))
        GTEST_SKIP() << "tmpfs writes no pages back: a rewrite through a mapping is not seen there (README)";
    scene.tools.emplace(true);
    scene.tools->add("ffmpeg");
    const fs::path started = scene.tools->folder() / "started";
    const fs::path go = scene.tools->folder() / "go";
    scene.tools->setScript("write " + started.string() + " 0\nawait " + go.string() + "\ncopy {last} {arg:-i}\n");
    const fs::path song = scene.pc / "mapped.wma";
    scene.writer = std::make_unique<ForkedChild>([song, started, go] {
        testsupport::DirtyMapping mapping;
        if (!mapping.map(song))
            return 1;
        ForkedChild::say("mapped\n");
        if (!testsupport::waitFor([&] { return fs::exists(started); }, testsupport::timeBudget(OperationLimit)))
            return 2;
        mapping.fill(1);
        testsupport::writeFileBytes(go, "");
        return 0;
    });
    ASSERT_TRUE(scene.writer->waitFor("mapped\n", std::chrono::seconds(60))) << scene.writer->output();
}

// A fake ffmpeg that changes the source with a command of its script
// ("truncate PATH BYTES", "scribble PATH OFFSET BYTES"), then converts what
// it reads on, as ffmpeg would: the output holds what the source holds then.
std::function<void(Scene&)> changedWhileConverted(const std::string& command, const std::string& arguments)
{
    return [command, arguments](Scene& scene) {
        storedAsIs(scene, "kept.mp3", kMiB);
        wma(scene, "changing.wma", LongSeconds);
        scene.tools.emplace(true);
        scene.tools->add("ffmpeg");
        const std::string source = (scene.pc / "changing.wma").string();
        scene.tools->setScript(command + " " + source + " " + arguments + "\ncopy {last} {arg:-i}\n");
    };
}

// A path swapped during the copy of its file for something that never
// ends (mv -f): the rename of an entry made beside it.
std::function<void(Scene&)> swappedFor(std::function<void(const fs::path&)> make)
{
    return [make](Scene& scene) {
        const fs::path swap = scene.pc / ".swap";
        make(swap);
        fs::rename(swap, scene.pc / "swapped.mp3");
    };
}

void swappingSongs(Scene& scene)
{
    storedAsIs(scene, "swapped.mp3", 6 * kMiB);
    wma(scene, "fine.wma", FineSeconds);
}

// The three songs of an import; another program handles the middle one
// while it is copied (linkedFirst: it has a second name before).
HostileInput changedWhileCopied(const char* input, Handed changing, std::function<void(const fs::path&)> change,
                                bool linkedFirst = false)
{
    return {"import",
            input,
            {{"alpha.mp3", Handed::Fate::StoredAsIs}, changing, {"zulu.mp3", Handed::Fate::StoredAsIs}},
            [linkedFirst](Scene& scene) {
                storedAsIs(scene, "alpha.mp3", kMiB);
                storedAsIs(scene, "changing.mp3", 6 * kMiB);
                storedAsIs(scene, "zulu.mp3", kMiB);
                if (linkedFirst)
                    fs::create_hard_link(scene.pc / "changing.mp3", secondName(scene.pc / "changing.mp3"));
            },
            {},
            kMiB + CopyStep,
            [change](Scene& scene) { change(scene.pc / "changing.mp3"); },
            {},
            Music,
            {}};
}

const Handed kChangingStored = {"changing.mp3", Handed::Fate::StoredAsIs};
const Handed kChangingChanged = {"changing.mp3", Handed::Fate::Named, devbridge::CodeChangedWhileRead,
                                 FailReason::Changed};

// A fake ffmpeg that runs script lines on the source first, then converts
// what it reads on by copying it.
std::function<void(Scene&)> handledWhileConverted(const std::string& lines)
{
    return [lines](Scene& scene) {
        storedAsIs(scene, "kept.mp3", kMiB);
        wma(scene, "changing.wma", FineSeconds);
        scene.tools.emplace(true);
        scene.tools->add("ffmpeg");
        std::string script = lines;
        for (std::size_t at = script.find("{source}"); at != std::string::npos; at = script.find("{source}"))
            script.replace(at, 8, (scene.pc / "changing.wma").string());
        scene.tools->setScript(script + "copy {last} {arg:-i}\n");
    };
}

const HostileInput kRows[] = {
    {"import",
     "changed while converted: truncated",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"changing.wma", Handed::Fate::Named, devbridge::CodeChangedWhileRead, FailReason::Changed}},
     changedWhileConverted("truncate", "100000"),
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "changed while converted: overwritten in place",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"changing.wma", Handed::Fate::Named, devbridge::CodeChangedWhileRead, FailReason::Changed}},
     changedWhileConverted("scribble", "300000 200000"), // noise over the middle, the size unchanged
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "damaged in the middle",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"damaged.wma", Handed::Fate::Named, devbridge::CodeDamaged, FailReason::Damaged},
      {"fine.wma", Handed::Fate::Converted}},
     [](Scene& scene) {
         storedAsIs(scene, "kept.mp3", kMiB);
         wma(scene, "damaged.wma", LongSeconds);
         wma(scene, "fine.wma", FineSeconds);
         std::string bytes = testsupport::readFileBytes(scene.pc / "damaged.wma");
         bytes.replace(500000, 65536, pattern(65536, 'n'));
         testsupport::writeFileBytes(scene.pc / "damaged.wma", bytes);
     },
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "cut short",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"cut.wma", Handed::Fate::Named, devbridge::CodeDamaged, FailReason::Damaged},
      {"fine.wma", Handed::Fate::Converted}},
     [](Scene& scene) {
         storedAsIs(scene, "kept.mp3", kMiB);
         wma(scene, "cut.wma", LongSeconds);
         wma(scene, "fine.wma", FineSeconds);
         fs::resize_file(scene.pc / "cut.wma", 400000);
     },
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "path swapped for a FIFO after the copy",
     {{"swapped.mp3", Handed::Fate::StoredAsIs}, {"fine.wma", Handed::Fate::Converted}},
     swappingSongs,
     {},
     CopyStep,
     swappedFor([](const fs::path& swap) { ASSERT_EQ(::mkfifo(swap.c_str(), 0600), 0); }),
     {},
     Music,
     {}},
    {"import",
     "path swapped for a link to /dev/zero after the copy",
     {{"swapped.mp3", Handed::Fate::StoredAsIs}, {"fine.wma", Handed::Fate::Converted}},
     swappingSongs,
     {},
     CopyStep,
     swappedFor([](const fs::path& swap) { fs::create_symlink("/dev/zero", swap); }),
     {},
     Music,
     {}},
    {"import",
     "songs' folder removed while the first song is copied",
     {{"changing.mp3", Handed::Fate::Named, devbridge::CodeWriteFailed, FailReason::Unknown},
      {"zulu.mp3", Handed::Fate::StoredAsIs}},
     [](Scene& scene) {
         storedAsIs(scene, "changing.mp3", 6 * kMiB);
         storedAsIs(scene, "zulu.mp3", kMiB);
     },
     {},
     CopyStep,
     [](Scene& scene) { fs::remove_all(scene.phone->categoryFolder(Music)); },
     {},
     Music,
     {}},
    {"import",
     "decodes to hours",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"hours.wma", Handed::Fate::Named, devbridge::CodeStorageFull, FailReason::NoSpace}},
     [](Scene& scene) {
         storedAsIs(scene, "kept.mp3", kMiB);
         hourOfSilence(scene, "hours.wma");
         scene.free = kMiB + 3 * kMiB;
     },
     conversionTripwire,
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "decodes to hours onto a device without any room",
     {{"hours.wma", Handed::Fate::Named, devbridge::CodeStorageFull, FailReason::NoSpace}},
     [](Scene& scene) {
         hourOfSilence(scene, "hours.wma");
         scene.free = 0;
     },
     conversionTripwire,
     -1,
     {},
     {},
     Music,
     // A bound of 0 bytes is one.
     "stopped at 0 bytes, all the room there is in the device"},
    {"import",
     "process killed while converting",
     {{"kept.mp3", Handed::Fate::StoredAsIs}},
     [](Scene& scene) {
         storedAsIs(scene, "kept.mp3", kMiB);
         wma(scene, "killed.wma", FineSeconds);
         scene.tools.emplace(true);
         scene.tools->add("ffmpeg");
         scene.tools->setScript("write {last} 4000\nhang\n");
     },
     {},
     -1,
     {},
     "killed.wma",
     Music,
     {}},
    {"import",
     "conversion's guard killed",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"stopped.wma", Handed::Fate::Named, devbridge::CodeConversionStopped, FailReason::Stopped}},
     [](Scene& scene) {
         storedAsIs(scene, "kept.mp3", kMiB);
         wma(scene, "stopped.wma", FineSeconds);
         scene.tools.emplace(true);
         scene.tools->add("ffmpeg");
         scene.tools->setScript("write {last} 4000\nkill-parent\nhang\n");
     },
     {},
     -1,
     {},
     {},
     Music,
     "was stopped by signal 9"},
    {"import",
     "conversion folder full",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"fine.wma", Handed::Fate::Named, devbridge::CodeStorageFull, FailReason::NoSpaceOnPc}},
     [](Scene& scene) {
         storedAsIs(scene, "kept.mp3", kMiB);
         wma(scene, "fine.wma", FineSeconds);
         scene.refusing.emplace(conversionFolder());
         scene.refusing->refuseNewFiles();
     },
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "conversion folder without room beside a roomy device",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"long.wma", Handed::Fate::Named, devbridge::CodeStorageFull, FailReason::NoSpaceOnPc}},
     [](Scene& scene) {
         if (!testsupport::smallFoldersAvailable())
             GTEST_SKIP() << "no mount namespace of its own for a small conversion folder here";
         storedAsIs(scene, "kept.mp3", kMiB);
         hourOfSilence(scene, "long.wma");
     },
     smallConversionFolder,
     -1,
     {},
     {},
     Music,
     // Stopped at the room there, never filling the folder up.
     "all the room there is in the PC's temporary folder"},
    {"import",
     "copied song rewritten in place, its times put back",
     {{"alpha.mp3", Handed::Fate::StoredAsIs},
      {"changing.mp3", Handed::Fate::Named, devbridge::CodeChangedWhileRead, FailReason::Changed},
      {"zulu.mp3", Handed::Fate::StoredAsIs}},
     [](Scene& scene) {
         storedAsIs(scene, "alpha.mp3", kMiB);
         storedAsIs(scene, "changing.mp3", 6 * kMiB);
         storedAsIs(scene, "zulu.mp3", kMiB);
     },
     {},
     kMiB + CopyStep,
     [](Scene& scene) { rewriteKeepingTimes(scene.pc / "changing.mp3"); },
     {},
     Music,
     {}},
    changedWhileCopied("copied song renamed", kChangingStored, renameIt),
    changedWhileCopied("copied song moved into an artist folder", kChangingStored, moveIntoAnArtistFolder),
    changedWhileCopied("copied song's access time put back", kChangingStored, putItsAccessTimeBack),
    changedWhileCopied("copied song rewritten in place, its times put back, a hard link added", kChangingChanged,
                       rewriteKeepingTimesAndLink),
    changedWhileCopied("copied song rewritten in place, its times put back, a hard link removed", kChangingChanged,
                       rewriteKeepingTimesAndUnlink, true),
    {"import",
     "converted song renamed while converted",
     {{"kept.mp3", Handed::Fate::StoredAsIs}, {"changing.wma", Handed::Fate::Converted}},
     handledWhileConverted("rename {source} {source}.renamed\n"),
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "changed while converted: rewritten in place, its times put back, a hard link added",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"changing.wma", Handed::Fate::Named, devbridge::CodeChangedWhileRead, FailReason::Changed}},
     handledWhileConverted("scribble-keep-times {source} 300000 200000\nlink {source} {source}.second\n"),
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "changed while converted: rewritten in place, its times put back",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"changing.wma", Handed::Fate::Named, devbridge::CodeChangedWhileRead, FailReason::Changed}},
     changedWhileConverted("scribble-keep-times", "300000 200000"),
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "changed while converted: rewritten through a shared mapping",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"mapped.wma", Handed::Fate::Named, devbridge::CodeChangedWhileRead, FailReason::Changed}},
     rewrittenThroughAMappingWhileConverted,
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "name and title carrying ffmpeg's error text",
     {{"Error while decoding stream #0:0: Invalid data found when processing input.wma", Handed::Fate::Converted}},
     [](Scene& scene) {
         wma(scene, "Error while decoding stream #0:0: Invalid data found when processing input.wma", FineSeconds,
             {"-metadata", "title=Error while decoding stream #0:0: Invalid data found when processing input"});
     },
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "HLS playlist named as a song",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"playlist.wma", Handed::Fate::Named, devbridge::CodeUnsupported, FailReason::Unconvertible}},
     [](Scene& scene) {
         storedAsIs(scene, "kept.mp3", kMiB);
         const fs::path named = scene.pc.parent_path() / "named-by-the-playlist.mp3";
         ASSERT_TRUE(testsupport::makeAudio(named, FineSeconds, {"-c:a", "libmp3lame"}));
         testsupport::writeFileBytes(scene.pc / "playlist.wma", "#EXTM3U\n#EXT-X-TARGETDURATION:20\n#EXTINF:20.0,\n"
                                                                    + named.string() + "\n#EXT-X-ENDLIST\n");
         scene.watch.emplace(named);
         ASSERT_TRUE(scene.watch->watching());
     },
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "conversion folder refuses locks",
     {{"kept.mp3", Handed::Fate::StoredAsIs}, {"fine.wma", Handed::Fate::Converted}},
     [](Scene& scene) {
         storedAsIs(scene, "kept.mp3", kMiB);
         wma(scene, "fine.wma", FineSeconds);
         scene.refusing.emplace(conversionFolder());
         scene.refusing->refuseLocks();
     },
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "recordings joined, the second's clock an hour on",
     {{"joined.mpg", Handed::Fate::Converted}},
     [](Scene& scene) { ASSERT_TRUE(testsupport::makeJoinedRecording(scene.pc / "joined.mpg", FineSeconds)); },
     {},
     -1,
     {},
     {},
     Movies,
     {}},
    {"import",
     "damaged videos beside the same videos whole",
     {{"noise.mkv", Handed::Fate::Named, devbridge::CodeDamaged, FailReason::Damaged},
      {"fifth.mkv", Handed::Fate::Named, devbridge::CodeDamaged, FailReason::Damaged},
      {"fifth.webm", Handed::Fate::Named, devbridge::CodeDamaged, FailReason::Damaged},
      {"whole.mkv", Handed::Fate::Converted},
      {"live.webm", Handed::Fate::Converted}},
     [](Scene& scene) {
         for (const char* name : {"noise.mkv", "fifth.mkv", "whole.mkv"})
             ASSERT_TRUE(testsupport::makeVideo(scene.pc / name, 160, 128, FineSeconds, {"-c:v", "libx264"}));
         for (const char* name : {"fifth.webm", "live.webm"})
             ASSERT_TRUE(testsupport::makeLiveRecording(scene.pc / name, FineSeconds));
         testsupport::overwriteWithNoise(scene.pc / "noise.mkv", 0.5, std::size_t{4096});
         testsupport::overwriteWithNoise(scene.pc / "fifth.mkv", 0.4, 0.2);
         testsupport::overwriteWithNoise(scene.pc / "fifth.webm", 0.4, 0.2);
     },
     {},
     -1,
     {},
     {},
     Movies,
     {}},
    {"import",
     "text named as a song: a playlist and a list of files",
     {{"kept.mp3", Handed::Fate::StoredAsIs},
      {"playlist.mp3", Handed::Fate::Named, devbridge::CodeUnsupported, FailReason::Unconvertible},
      {"list.mp3", Handed::Fate::Named, devbridge::CodeUnsupported, FailReason::Unconvertible}},
     [](Scene& scene) {
         storedAsIs(scene, "kept.mp3", kMiB);
         testsupport::writeFileBytes(scene.pc / "playlist.mp3",
                                     "#EXTM3U\n#EXTINF:185,Band - Song\n/home/anna/Music/song.mp3\n");
         testsupport::writeFileBytes(scene.pc / "list.mp3", "ffconcat version 1.0\nfile '/home/anna/Music/one.mp3'\n");
     },
     {},
     -1,
     {},
     {},
     Music,
     {}},
    {"import",
     "clip without a stated length",
     {{"recorded.webm", Handed::Fate::Converted}},
     [](Scene& scene) { ASSERT_TRUE(testsupport::makeLiveRecording(scene.pc / "recorded.webm", FineSeconds)); },
     {},
     -1,
     {},
     {},
     Movies,
     {}},
};

// What the operation answered, as its process reported it.
struct Reported
{
    bool ended = false;
    DevBridgeStatus status = 0;
    std::map<int, int> counts;
    std::map<std::string, std::pair<int, FailReason>> failed; // name -> data type, reason
};

// One line a fact; a failed file's name, which may hold blanks, ends its line.
Reported parse(const ForkedChild& child)
{
    Reported reported;
    std::istringstream lines(child.output());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "status") {
            in >> reported.status;
        } else if (word == "count") {
            int type = 0;
            in >> type >> reported.counts[type];
        } else if (word == "failed") {
            int type = 0;
            int32_t reason = 0;
            std::string name;
            in >> type >> reason;
            std::getline(in >> std::ws, name);
            reported.failed[name] = {type, static_cast<FailReason>(reason)};
        } else if (word == "end") {
            reported.ended = true;
        }
    }
    return reported;
}

// Runs call in a process of its own, as a row asks: beforeStart first, and
// during while the operation waits once it has moved pauseAt bytes (-1:
// never). The process tells what the operation answered (parse).
std::unique_ptr<ForkedChild> runApart(Scene& scene, const std::function<void()>& beforeStart, int64_t pauseAt,
                                      const std::function<void(Scene&)>& during,
                                      const std::function<DevBridgeStatus()>& call)
{
    return std::make_unique<ForkedChild>([&scene, beforeStart, pauseAt, during, call] {
        if (beforeStart)
            beforeStart();
        RecordingSink sink;
        openLibrary(sink, scene.devices);
        if (pauseAt >= 0)
            devbridgetest::pauseTransfersAfter(pauseAt);
        auto running = std::async(std::launch::async, call);
        if (pauseAt >= 0) {
            waitForBytes(Operation, pauseAt);
            during(scene);
            devbridgetest::resumeTransfers();
        }
        const DevBridgeStatus status = running.get();
        OperationResult result;
        DevBridge_GetResult(&result, CKvID(Operation));
        std::ostringstream out;
        out << "status " << status << "\n";
        for (const auto& [type, count] : result.countPerType)
            out << "count " << type << " " << count << "\n";
        for (const auto& [type, failed] : result.failedPerType)
            for (const std::wstring& name : failed) {
                const auto reason = result.failedReasons[type].find(name);
                out << "failed " << type << " "
                    << static_cast<int32_t>(reason == result.failedReasons[type].end() ? FailReason::Unknown
                                                                                       : reason->second)
                    << " " << std::string(name.begin(), name.end()) << "\n";
            }
        ForkedChild::say(out.str() + "end\n");
        DevBridge_Uninit();
        return 0;
    });
}

// The name a handed file of the category is stored under.
std::string storedName(const Handed& handed, int category)
{
    if (handed.fate != Handed::Fate::Converted)
        return handed.name;
    return fs::path(handed.name).stem().string() + (category == Music ? ".mp3" : ".mp4");
}

// Checks the answer against the fates of the files handed to the category:
// the files named are those that must be, with their reasons, the status is
// the code of the first of them, and the others are counted in the
// category. Answers the names the destination must hold.
std::set<std::string> expectAnswered(const Reported& reported, const std::vector<Handed>& handed, int category = Music)
{
    std::set<std::string> storedNames;
    std::map<std::string, std::pair<int, FailReason>> named;
    uint32_t reason = 0;
    for (const Handed& file : handed) {
        if (file.fate == Handed::Fate::Named) {
            named[file.name] = {category, file.reason};
            reason = reason ? reason : file.code;
        } else {
            storedNames.insert(storedName(file, category));
        }
    }
    EXPECT_EQ(reported.failed, named);
    EXPECT_EQ(statusCode(reported.status), reason) << std::hex << reported.status;
    std::map<int, int> counted;
    if (!storedNames.empty())
        counted[category] = static_cast<int>(storedNames.size());
    EXPECT_EQ(reported.counts, counted);
    return storedNames;
}

// The name a stored file's item is listed under: an import names an item
// without a title tag by its file name without the extension, a copy keeps
// the name of the item copied.
std::string itemName(const std::string& fileName, bool imported)
{
    return imported ? fs::path(fileName).stem().string() : fileName;
}

// Checks that the items of the device's category, open in the library, are
// the files stored, whole, and nothing else: their rows tell the sizes
// stored (and a conversion's the whole length), the free space what is
// left, and no partial file is left. imported: the files came from the PC.
void expectDeviceHoldsOnly(const Scene& scene, const FixtureDevice& device, const std::set<std::string>& storedFiles,
                           int category = Music, bool imported = false)
{
    std::set<std::string> storedNames;
    for (const std::string& file : storedFiles)
        storedNames.insert(itemName(file, imported));
    std::map<std::string, std::string> handedBytes; // by the name their items are listed under
    for (const auto& [file, bytes] : scene.handedBytes)
        handedBytes[itemName(file, imported)] = bytes;
    std::set<std::string> listed;
    int64_t listedBytes = 0;
    for (int32_t key : children(id({device.index(), category}))) {
        const CKvID song = id({device.index(), category, key});
        const std::wstring wide = text(song, L"A_NAME");
        const std::string name(wide.begin(), wide.end());
        listed.insert(name);
        listedBytes += number(song, L"A_SZIE");
        if (const auto handed = handedBytes.find(name); handed != handedBytes.end()) {
            EXPECT_EQ(number(song, L"A_SZIE"), static_cast<int64_t>(handed->second.size())) << name;
        } else {
            EXPECT_NEAR(number(song, L"ATT_TRACKLENGTH"), FineSeconds * 1000, 1000) << name << ": its whole length";
        }
    }
    EXPECT_EQ(listed, storedNames);
    const fs::path files = device.categoryFolder(category) / "files";
    int64_t storedBytes = 0;
    std::multiset<std::string> asHanded;
    for (const fs::path& file : filesIn(files)) {
        storedBytes += static_cast<int64_t>(fs::file_size(file));
        if (scene.handedBytes.count(file.filename().string()))
            asHanded.insert(testsupport::readFileBytes(file));
    }
    EXPECT_EQ(filesIn(files).size(), storedNames.size());
    EXPECT_EQ(storedBytes, listedBytes) << "the rows tell the sizes stored";
    std::multiset<std::string> expected;
    for (const auto& [name, bytes] : handedBytes)
        if (storedNames.count(name))
            expected.insert(bytes);
    EXPECT_EQ(asHanded, expected) << "stored as they were handed";
    EXPECT_TRUE(partialFiles(device.folder()).empty());
    EXPECT_EQ(number(CKvID(device.index()), L"AmountDataAvailable"), scene.free - storedBytes);
}

class HandedFiles : public ::testing::TestWithParam<HostileInput>
{
protected:
    void SetUp() override
    {
        scene.phone = &scene.devices.addDevice("phone", 1);
        GetParam().prepare(scene);
        scene.phone->set("Device", "AmountDataAvailable", std::to_string(scene.free));
        scene.devices.write();
    }

    void TearDown() override
    {
        // What a program that outlived its caller would leave running.
        const int converter = scene.tools ? scene.tools->recordedPid() : 0;
        if (converter > 0 && !testsupport::processEnded(converter))
            ::kill(converter, SIGKILL);
        DevBridge_Uninit();
    }

    // Imports the files into the row's category of the device in a process of its own.
    std::unique_ptr<ForkedChild> import(const std::vector<std::string>& names)
    {
        const HostileInput& row = GetParam();
        std::list<std::wstring> paths;
        for (const std::string& name : names)
            paths.push_back((scene.pc / name).wstring());
        return runApart(scene, row.beforeStart, row.pauseAt, row.during, [paths, category = row.category] {
            return DevBridge_ImportFiles(paths, id({1, category}), CKvID(Operation));
        });
    }

    // An earlier run killed while ffmpeg converts the file: ffmpeg goes with it.
    void killWhileConverting(const std::string& name)
    {
        const std::unique_ptr<ForkedChild> killed = import({name});
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                return scene.tools->recordedPid() != 0 && fs::exists(conversionFolder())
                       && !fs::is_empty(conversionFolder());
            },
            testsupport::timeBudget(OperationLimit)))
            << "no conversion started";
        const int converter = scene.tools->recordedPid();
        killed->kill();
        EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::processEnded(converter); }))
            << "the conversion outlived the process that started it";
    }

    Scene scene;
};

TEST_P(HandedFiles, AreStoredWholeOrNamedWithTheirReason)
{
    const HostileInput& row = GetParam();
    if (!row.killedWhileConverting.empty())
        killWhileConverting(row.killedWhileConverting);
    std::vector<std::string> names;
    for (const Handed& handed : row.handed)
        names.push_back(handed.name);
    const std::unique_ptr<ForkedChild> operation = import(names);
    ASSERT_EQ(operation->wait(testsupport::timeBudget(OperationLimit)), 0) << "the operation did not end";
    const Reported reported = parse(*operation);
    ASSERT_TRUE(reported.ended) << operation->output();

    // The files handed are those stored plus those named, each named with its
    // reason; the device holds those stored, whole, and nothing else.
    const std::set<std::string> storedNames = expectAnswered(reported, row.handed, row.category);
    RecordingSink sink;
    openLibrary(sink, scene.devices);
    expectDeviceHoldsOnly(scene, *scene.phone, storedNames, row.category, true);
    if (scene.writer) {
        EXPECT_EQ(scene.writer->wait(testsupport::timeBudget(OperationLimit)), 0) << scene.writer->output();
    }
    if (scene.watch) {
        EXPECT_FALSE(scene.watch->opened()) << "a file the playlist names was opened";
    }
    if (!row.logged.empty()) {
        EXPECT_NE(testsupport::mainLogText().find(row.logged), std::string::npos) << testsupport::mainLogText();
    }

    // Nothing of a conversion stays behind.
    EXPECT_TRUE(!fs::exists(conversionFolder()) || fs::is_empty(conversionFolder()))
        << fs::directory_iterator(conversionFolder())->path();
}

INSTANTIATE_TEST_SUITE_P(Rows, HandedFiles, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<HostileInput>& info) {
                             return testsupport::caseName(std::string(info.param.operation) + " " + info.param.input);
                         });

// Songs of the phone copied onto the pad, or exported into the PC folder,
// while the ground moves under the operation.
struct HostileGround
{
    const char* operation; // "copy" or "export"
    const char* input;
    std::vector<Handed> handed; // songs of the phone, handed in this order
    // Before the operation: the songs (song()) and the ground.
    std::function<void(Scene&)> prepare;
    // The operation waits once it has moved this many bytes (-1: never)
    // while `during` runs in its process.
    int64_t pauseAt = -1;
    std::function<void(Scene&)> during;
    // A song handed to an earlier run that is killed while it copies it;
    // the run checked is the next start's.
    std::string killedWhileCopied;
};

void PrintTo(const HostileGround& row, std::ostream* os)
{
    *os << row.operation << ": " << row.input;
}

void song(Scene& scene, const std::string& name, std::size_t size)
{
    scene.handedBytes[name] = pattern(size, name[0]);
    scene.songKeys[name] = scene.phone->addMedia(Music, name, scene.handedBytes[name]);
}

fs::path onPhone(const Scene& scene, const std::string& name)
{
    return scene.phone->categoryFolder(Music) / "files" / name;
}

// The song before the changing one, the changing one, and the one after it;
// a pause at ChangingCopied comes while the changing one is copied.
void threeSongs(Scene& scene)
{
    song(scene, "alpha.mp3", kMiB);
    song(scene, "changing.mp3", 6 * kMiB);
    song(scene, "zulu.mp3", kMiB);
}
constexpr int64_t ChangingCopied = kMiB + CopyStep;

const std::vector<Handed> kChangingNamed = {
    {"alpha.mp3", Handed::Fate::StoredAsIs},
    {"changing.mp3", Handed::Fate::Named, devbridge::CodeChangedWhileRead, FailReason::Changed},
    {"zulu.mp3", Handed::Fate::StoredAsIs}};
const std::vector<Handed> kAllStored = {{"alpha.mp3", Handed::Fate::StoredAsIs},
                                        {"changing.mp3", Handed::Fate::StoredAsIs},
                                        {"zulu.mp3", Handed::Fate::StoredAsIs}};

// Writes over the start of the changing song, its size unchanged.
void rewriteChanging(Scene& scene)
{
    std::fstream(onPhone(scene, "changing.mp3"), std::ios::binary | std::ios::in | std::ios::out) << "rewritten";
}

void rewriteChangingKeepingTimes(Scene& scene)
{
    rewriteKeepingTimes(onPhone(scene, "changing.mp3"));
}

// The folder of the songs in the export's dated folder, once the export made it.
fs::path exportedSongs(const Scene& scene)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(scene.pc))
        if (entry.path().filename().string().rfind("Exported by Tessarin ", 0) == 0)
            return entry.path() / "Music";
    return {};
}

// Where a row plants something at a name the export will want, and what a
// link planted there leads to.
constexpr const char* Planted = "zulu.mp3";
fs::path outsideFile(const Scene& scene)
{
    return scene.pc.parent_path() / (scene.pc.filename().string() + " outside.mp3");
}

void plantingAfterThreeSongs(Scene& scene)
{
    threeSongs(scene);
    scene.planted = Planted;
}

// The three songs handed, the device unplugging itself while the changing
// one is copied: the songs from there on are named.
HostileGround unpluggedRow(const char* operation, const char* input, FixtureDevice* Scene::*device)
{
    return {operation,
            input,
            {{"alpha.mp3", Handed::Fate::StoredAsIs},
             {"changing.mp3", Handed::Fate::Named, devbridge::CodeDeviceGone, FailReason::DeviceLost},
             {"zulu.mp3", Handed::Fate::Named, devbridge::CodeDeviceGone, FailReason::DeviceLost}},
            [device](Scene& scene) {
                threeSongs(scene);
                (scene.*device)->set("Faults", "UnplugAfterBytes", std::to_string(ChangingCopied));
            },
            -1,
            {},
            {}};
}

// Every file of a device folder and its bytes, by path within it; not the
// lock file that any library that plugs the device in makes.
std::map<fs::path, std::string> filesOfDevice(const fs::path& folder)
{
    std::map<fs::path, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != ".lock")
            files[fs::relative(entry.path(), folder)] = testsupport::readFileBytes(entry.path());
    return files;
}

ino_t inodeOf(const fs::path& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Another device, not plugged in, whose songs bear the names and keys of the
// phone's with other bytes.
void anotherDevice(Scene& scene)
{
    scene.elsewhere.emplace(testsupport::makeTempDir("elsewhere"));
    scene.other = &scene.elsewhere->addDevice("other", 3);
    for (const auto& [name, size] : {std::pair{"alpha.mp3", kMiB}, {"changing.mp3", 6 * kMiB}, {"zulu.mp3", kMiB}})
        scene.other->addMedia(Music, name, pattern(static_cast<std::size_t>(size), 'o'));
    scene.other->set("Device", "AmountDataAvailable", std::to_string(Free));
    scene.elsewhere->write();
    scene.otherBefore = filesOfDevice(scene.other->folder());
    scene.otherInode = inodeOf(scene.other->folder());
}

fs::path awayFrom(const fs::path& folder)
{
    return folder.parent_path().parent_path() / (folder.filename().string() + " away");
}

void exchange(const fs::path& a, const fs::path& b)
{
    ASSERT_EQ(::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE), 0) << std::strerror(errno);
}

// The other device put at the place of a device of the operation: their
// folders exchanged, or the device's moved away first.
std::function<void(Scene&)> replacedByTheOther(FixtureDevice* Scene::*device, bool exchanged)
{
    return [device, exchanged](Scene& scene) {
        const fs::path place = (scene.*device)->folder();
        if (exchanged) {
            exchange(place, scene.other->folder());
        } else {
            fs::rename(place, awayFrom(place));
            fs::rename(scene.other->folder(), place);
        }
    };
}

// Puts every device folder back where it was before the row moved it.
void putTheDevicesBack(const Scene& scene)
{
    for (const FixtureDevice* device : {scene.phone, scene.pad}) {
        const fs::path place = device->folder();
        if (fs::exists(awayFrom(place))) {
            fs::rename(place, scene.other->folder());
            fs::rename(awayFrom(place), place);
        } else if (inodeOf(place) == scene.otherInode) {
            exchange(place, scene.other->folder());
        }
    }
}

// The three songs handed, the other device put at the place of one of the
// operation's while the changing one is copied.
HostileGround replacedRow(const char* operation, const char* input, FixtureDevice* Scene::*device, bool exchanged)
{
    const bool source = device == &Scene::phone;
    return {operation,
            input,
            {{"alpha.mp3", source ? Handed::Fate::StoredAsIs : Handed::Fate::Named,
              source ? 0u : uint32_t(devbridge::CodeDeviceGone), source ? FailReason::Unknown : FailReason::DeviceLost},
             {"changing.mp3", Handed::Fate::Named, devbridge::CodeDeviceGone, FailReason::DeviceLost},
             {"zulu.mp3", Handed::Fate::Named, devbridge::CodeDeviceGone, FailReason::DeviceLost}},
            [](Scene& scene) {
                threeSongs(scene);
                anotherDevice(scene);
            },
            ChangingCopied,
            replacedByTheOther(device, exchanged),
            {}};
}

// A song handed after an earlier run was killed while it copied another:
// what that run left is gone.
HostileGround killedRow(const char* operation)
{
    return {operation,
            "process killed",
            {{"alpha.mp3", Handed::Fate::StoredAsIs}},
            [](Scene& scene) {
                song(scene, "alpha.mp3", kMiB);
                song(scene, "killed.mp3", 6 * kMiB);
            },
            -1,
            {},
            "killed.mp3"};
}

const HostileGround kGroundRows[] = {
    {"copy",
     "source grown",
     kChangingNamed,
     threeSongs,
     ChangingCopied,
     [](Scene& scene) { std::ofstream(onPhone(scene, "changing.mp3"), std::ios::binary | std::ios::app) << "grown"; },
     {}},
    {"copy",
     "source shrunk",
     kChangingNamed,
     threeSongs,
     ChangingCopied,
     [](Scene& scene) { fs::resize_file(onPhone(scene, "changing.mp3"), 3 * kMiB); },
     {}},
    {"copy", "source rewritten in place, same size", kChangingNamed, threeSongs, ChangingCopied, rewriteChanging, {}},
    {"copy",
     "source rewritten in place, its times put back",
     kChangingNamed,
     threeSongs,
     ChangingCopied,
     rewriteChangingKeepingTimes,
     {}},
    {"copy",
     "source removed",
     kAllStored,
     threeSongs,
     ChangingCopied,
     [](Scene& scene) { fs::remove(onPhone(scene, "changing.mp3")); },
     {}},
    unpluggedRow("copy", "destination unplugged", &Scene::pad),
    replacedRow("copy", "destination exchanged with another device", &Scene::pad, true),
    replacedRow("copy", "destination moved away, another device put in its place", &Scene::pad, false),
    replacedRow("copy", "source exchanged with another device", &Scene::phone, true),
    replacedRow("copy", "source moved away, another device put in its place", &Scene::phone, false),
    killedRow("copy"),
    {"export", "source rewritten in place, same size", kChangingNamed, threeSongs, ChangingCopied, rewriteChanging, {}},
    {"export",
     "source rewritten in place, its times put back",
     kChangingNamed,
     threeSongs,
     ChangingCopied,
     rewriteChangingKeepingTimes,
     {}},
    {"export",
     "PC folder renamed",
     kAllStored,
     threeSongs,
     ChangingCopied,
     [](Scene& scene) { fs::rename(scene.pc, scene.movedPc); },
     {}},
    {"export",
     "PC folder removed",
     {{"changing.mp3", Handed::Fate::Named, devbridge::CodeWriteFailed},
      {"zulu.mp3", Handed::Fate::Named, devbridge::CodeWriteFailed}},
     threeSongs,
     CopyStep,
     [](Scene& scene) { fs::remove_all(scene.pc); },
     {}},
    {"export",
     "FIFO planted at a target name",
     kAllStored,
     plantingAfterThreeSongs,
     ChangingCopied,
     [](Scene& scene) { ASSERT_EQ(::mkfifo((exportedSongs(scene) / Planted).c_str(), 0600), 0); },
     {}},
    {"export",
     "link planted at a target name",
     kAllStored,
     [](Scene& scene) {
         plantingAfterThreeSongs(scene);
         testsupport::writeFileBytes(outsideFile(scene), "outside");
     },
     ChangingCopied,
     [](Scene& scene) { fs::create_symlink(outsideFile(scene), exportedSongs(scene) / Planted); },
     {}},
    unpluggedRow("export", "source unplugged", &Scene::phone),
    replacedRow("export", "source exchanged with another device", &Scene::phone, true),
    killedRow("export"),
};

// Checks that the PC folder, wherever it was moved, holds the songs stored,
// whole, and nothing else but what the row planted, which is as planted; a
// link planted there was not written through.
void expectPcHoldsOnly(const Scene& scene, const std::set<std::string>& storedNames)
{
    const fs::path root = fs::exists(scene.movedPc) ? scene.movedPc : scene.pc;
    std::multiset<std::string> stored;
    std::set<std::string> planted;
    if (fs::exists(root)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const fs::file_status status = entry.symlink_status();
            if (fs::is_regular_file(status))
                stored.insert(testsupport::readFileBytes(entry.path()));
            else if (fs::is_symlink(status) || fs::is_fifo(status))
                planted.insert(entry.path().filename().string());
        }
    }
    std::multiset<std::string> expected;
    for (const std::string& name : storedNames)
        expected.insert(scene.handedBytes.at(name));
    EXPECT_EQ(stored.size(), expected.size());
    EXPECT_TRUE(stored == expected) << "stored as they were handed";
    EXPECT_EQ(planted, scene.planted.empty() ? std::set<std::string>{} : std::set<std::string>{scene.planted})
        << "what the row planted is left as it was";
    EXPECT_TRUE(partialFiles(root).empty());
    if (fs::exists(outsideFile(scene))) {
        EXPECT_EQ(testsupport::readFileBytes(outsideFile(scene)), "outside");
    }
}

class HandedSongs : public ::testing::TestWithParam<HostileGround>
{
protected:
    void SetUp() override
    {
        scene.phone = &scene.devices.addDevice("phone", 1);
        scene.pad = &scene.devices.addDevice("pad", 2);
        GetParam().prepare(scene);
        scene.pad->set("Device", "AmountDataAvailable", std::to_string(scene.free));
        scene.devices.write();
    }

    void TearDown() override { DevBridge_Uninit(); }

    bool copies() const { return std::string(GetParam().operation) == "copy"; }

    // Copies or exports the songs in a process of its own.
    std::unique_ptr<ForkedChild> run(const std::vector<std::string>& names, int64_t pauseAt,
                                     const std::function<void(Scene&)>& during)
    {
        std::list<CKvID> ids;
        for (const std::string& name : names)
            ids.push_back(id({1, Music, scene.songKeys.at(name)}));
        const std::wstring folder = scene.pc.wstring();
        return runApart(scene, {}, pauseAt, during, [copy = copies(), ids, folder] {
            return copy ? DevBridge_CopyItems(ids, CKvID(2), CKvID(Operation))
                        : DevBridge_ExportItems(ids, folder.c_str(), CKvID(Operation));
        });
    }

    Scene scene;
};

TEST_P(HandedSongs, AreStoredWholeOrNamedWithTheirReason)
{
    const HostileGround& row = GetParam();
    if (!row.killedWhileCopied.empty()) {
        const std::unique_ptr<ForkedChild> killed = run({row.killedWhileCopied}, CopyStep,
                                                        [](Scene&) { ::raise(SIGKILL); });
        ASSERT_EQ(killed->wait(testsupport::timeBudget(OperationLimit)), 128 + SIGKILL);
        ASSERT_FALSE(partialFiles(copies() ? scene.pad->folder() : scene.pc).empty())
            << "the earlier run was killed while it copied";
    }
    std::vector<std::string> names;
    for (const Handed& handed : row.handed)
        names.push_back(handed.name);
    const std::unique_ptr<ForkedChild> operation = run(names, row.pauseAt, row.during);
    ASSERT_EQ(operation->wait(testsupport::timeBudget(OperationLimit)), 0) << "the operation did not end";
    const Reported reported = parse(*operation);
    ASSERT_TRUE(reported.ended) << operation->output();

    const std::set<std::string> storedNames = expectAnswered(reported, row.handed);
    if (scene.other) {
        putTheDevicesBack(scene);
        EXPECT_TRUE(filesOfDevice(scene.other->folder()) == scene.otherBefore)
            << "the device put in the place of one of the operation's is as it was";
    }
    if (copies()) {
        scene.pad->reconnect(); // after the unplug fault
        RecordingSink sink;
        openLibrary(sink, scene.devices);
        expectDeviceHoldsOnly(scene, *scene.pad, storedNames);
    } else {
        expectPcHoldsOnly(scene, storedNames);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HandedSongs, ::testing::ValuesIn(kGroundRows),
                         [](const ::testing::TestParamInfo<HostileGround>& info) {
                             return testsupport::caseName(std::string(info.param.operation) + " " + info.param.input);
                         });

} // namespace
