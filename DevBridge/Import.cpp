// ImportFiles: PC files into a device, sorted into categories, playlists or
// albums; vCard and text files and the program's own pages of contacts,
// notes and bookmarks become records.

#include "AtomicFile.h"
#include "ContainedFiles.h"
#include "Counts.h"
#include "DataTypeTable.h"
#include "DataTypes.h"
#include "FileCopier.h"
#include "FileDigest.h"
#include "FileStem.h"
#include "LogClient.h"
#include "LookAhead.h"
#include "RecordPages.h"
#include "ShownTitle.h"
#include "Text.h"
#include "Thumbnails.h"
#include "TransferRun.h"
#include "VideoDecoder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace devbridge {

namespace {

// What the PC file of a conversion held as it was opened for it, and whether
// it is converted as a song (else as a video).
struct ConversionSource
{
    FileContent content;
    bool song = false;
};

// Converts the PC file of item, opened once here (pcFile: its stamp then),
// into converted; what that open file holds decides between a song (MP3)
// and a video (MP4), and a file without sound or pictures that decode is not
// converted at all. The PC file is read as it was opened; when it changed
// meanwhile, the item fails as a copy's would (CodeChangedWhileRead), also
// when it was rewritten through a shared mapping: its pages are written back
// before the conversion reads them, so that such a write gives it new times.
ConversionOutcome convert(const SourceItem& item, int mode, int64_t room, Operation& op,
                          const std::function<bool()>& stopped, ConvertedFile& converted, FileStamp& pcFile,
                          ConversionSource& read)
{
    const UniqueFd opened = openRegular(item.pcPath);
    if (!opened.valid()) {
        writeLog(L"DevBridge: import source %ls cannot be read", fromUtf8(item.pcPath).c_str());
        return {CodeReadFailed, FailReason::Unreadable};
    }
    pcFile = stampOfOpen(opened.get());
    writeBackBeforeReading(opened.get(), 0, 0);
    read.content = VideoDecoder::instance().content(opened.get(), stopped);
    if (stopped())
        return {CodeCancelled};
    const std::string ext = extensionOf(item.pcPath);
    read.song = kvcore::fileKindOf(*kvcore::fileExtension(ext), read.content.soundAlone()) == kvcore::FK_Audio;
    if (read.content.stalled) {
        writeLog(L"DevBridge: %ls was not read in time (%ls)", item.name.c_str(), read.content.failure.c_str());
        return {CodeReadFailed, FailReason::Unreadable};
    }
    if (read.song ? !read.content.song() : !(read.content.song() || read.content.held.pictures)) {
        writeLog(L"DevBridge: %ls holds no %ls that decodes (%ls)", item.name.c_str(),
                 read.song ? L"sound" : L"sound or pictures", read.content.failure.c_str());
        return {CodeUnsupported, FailReason::Unconvertible};
    }
    // Nothing of what ffmpeg reads is kept: a digest of the file tells
    // afterwards whether a change time that moved alone changed its bytes.
    const std::string digest = digestOf(opened.get(), pcFile.size);
    ConversionOutcome outcome = VideoDecoder::instance().transcode(opened.get(), item.pcPath, read.song, mode, room, op,
                                                                   converted);
    const auto sameBytes = [&] { return !digest.empty() && digestOf(opened.get(), pcFile.size) == digest; };
    if (outcome.code != CodeCancelled && !stillAsStamped(opened.get(), pcFile, sameBytes))
        outcome = {CodeChangedWhileRead, FailReason::Changed};
    switch (outcome.code) {
    case 0:
    case CodeCancelled:
        break;
    case CodeChangedWhileRead:
        writeLog(L"DevBridge: %ls changed while it was converted; nothing of it is kept", item.name.c_str());
        break;
    case CodeDamaged:
        writeLog(L"DevBridge: %ls is damaged; it cannot be converted whole", item.name.c_str());
        break;
    case CodeConversionStopped:
        writeLog(L"DevBridge: the conversion of %ls was stopped from outside", item.name.c_str());
        break;
    case CodeStorageFull:
        if (outcome.reason == FailReason::NoSpaceOnPc)
            writeLog(L"DevBridge: %ls cannot be converted: no space in the PC's temporary folder", item.name.c_str());
        else
            writeLog(L"DevBridge: %ls cannot be converted: no space on the device (%lld bytes free)", item.name.c_str(),
                     static_cast<long long>(room));
        break;
    default:
        writeLog(L"DevBridge: %ls cannot be converted for the device", item.name.c_str());
    }
    return outcome;
}

// Why a song, picture or video copied as it is (open in fd) is not stored,
// FailReason::Unknown when it is: a song holds sound that decodes, a video
// sound or pictures that decode, a picture reads as one, and none is empty.
// content receives what a song or video holds.
FailReason refusalOf(int fd, const SourceItem& item, kvcore::FileKind kind, const std::function<bool()>& stopped,
                     FileContent& content)
{
    const bool empty = stampOfOpen(fd).size == 0;
    if (kind == kvcore::FK_Picture) {
        if (empty || !isPicture(fd, extensionOf(item.pcPath))) {
            writeLog(L"DevBridge: %ls is not a picture", item.name.c_str());
            return FailReason::NotPicture;
        }
        return FailReason::Unknown;
    }
    if (empty) {
        writeLog(L"DevBridge: %ls is empty; it is no song or video", item.name.c_str());
        return FailReason::Unconvertible;
    }
    content = VideoDecoder::instance().content(fd, stopped);
    const bool song = kind == kvcore::FK_Audio;
    if (content.song() || (!song && content.read && content.held.pictures) || stopped())
        return FailReason::Unknown;
    if (content.stalled) {
        writeLog(L"DevBridge: %ls was not read in time (%ls)", item.name.c_str(), content.failure.c_str());
        return FailReason::Unreadable;
    }
    writeLog(L"DevBridge: %ls holds no %ls that decodes (%ls)", item.name.c_str(),
             song ? L"sound" : L"sound or pictures", content.failure.c_str());
    return FailReason::Unconvertible;
}

// Whether the item is a song, picture or video copied as it is, which is
// opened once, to be looked at (lookAt) and copied.
bool lookedAtBeforeItsCopy(const SourceItem& item)
{
    const std::string ext = extensionOf(item.pcPath);
    const kvcore::FileExtension* known = kvcore::fileExtension(ext);
    return known && !needsTranscoding(ext) && itemKind(item.type) != ItemKind::Records
           && (known->kind == kvcore::FK_Audio || known->kind == kvcore::FK_Video || known->kind == kvcore::FK_Picture);
}

// Opens the PC file of an item copied as it is and looks at what it holds.
LookedFile lookAt(const SourceItem& item, const std::function<bool()>& stopped)
{
    LookedFile looked;
    looked.fd = openRegular(item.pcPath, &looked.st);
    if (looked.fd.valid()) {
        const kvcore::FileKind kind = kvcore::fileKindOf(*kvcore::fileExtension(extensionOf(item.pcPath)),
                                                         item.soundAlone);
        looked.refusal = refusalOf(looked.fd.get(), item, kind, stopped, looked.content);
    }
    return looked;
}

// The look at item taken ahead of its turn, or one taken now when the file
// at its path was changed or replaced since: a file is stored as it is when
// its turn comes.
LookedFile lookAtItsTurn(LookAhead& ahead, std::size_t i, const SourceItem& item, const std::function<bool()>& stopped)
{
    LookedFile looked = ahead.take(i);
    struct stat now = {};
    if (looked.fd.valid() && ::stat(item.pcPath.c_str(), &now) == 0 && stampOf(now) == stampOf(looked.st))
        return looked;
    return lookAt(item, stopped);
}

// Whether the PC file holds sound and no video, as its content tells (a
// video container of it is a song); not read beyond stopped(). False when it
// cannot be read, logged with the reason: then the file is taken as its
// extension says, until what is opened for its conversion decides.
bool holdsSoundAlone(const SourceItem& item, const std::function<bool()>& stopped)
{
    const UniqueFd opened = openRegular(item.pcPath);
    if (!opened.valid())
        return false; // named unreadable where its type is decided
    const FileContent content = VideoDecoder::instance().content(opened.get(), stopped);
    if (!content.read && !stopped())
        writeLog(L"DevBridge: the content of %ls cannot be read (%ls); it is taken as its extension says",
                 item.name.c_str(), content.failure.c_str());
    return content.soundAlone();
}

// The name a song stored as it is from a video container (an MP4 of sound
// alone, open in fd) is stored under: a song's extension its bytes tell
// (M4A), else none, so that nothing files it among the videos.
std::wstring songNameOf(const SourceItem& item, int fd)
{
    const std::string told = contentExtension(item.pcPath, item.type, fd);
    const std::wstring stem(widetext::withoutExtension(item.name));
    return told.empty() ? stem : stem + L"." + fromUtf8(told);
}

// The name of the folder a PC file lies in.
std::string parentName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return {};
    const std::size_t before = path.rfind('/', slash - 1);
    return path.substr(before == std::string::npos ? 0 : before + 1,
                       slash - (before == std::string::npos ? 0 : before + 1));
}

// Whether items of the type are songs or videos, which are listed by what
// their files tell of themselves.
bool describedByItsFile(int type)
{
    return !isPictureType(type) && type != DT_Book && type != DT_App;
}

// A song or video is listed under its title (else the PC file's name
// without its extension), with its artist, album and length, as the file
// stored (or the source of its conversion) told them.
void describeMedia(Record& record, const MediaFacts& facts, const std::wstring& pcName)
{
    const std::wstring name = facts.title.empty() ? widetext::titleOfFileName(pcName) : facts.title;
    record.set(keys::aName(), Value::utf8(toUtf8(name)));
    if (!facts.artist.empty())
        record.set(keys::id(AttrKey::ATT_SINGER), Value::utf8(toUtf8(facts.artist)));
    if (!facts.album.empty())
        record.set(keys::id(AttrKey::A_ALBUM), Value::utf8(toUtf8(facts.album)));
    if (facts.lengthMs > 0)
        record.set(keys::id(AttrKey::ATT_TRACKLENGTH), Value::int64(facts.lengthMs));
}

} // namespace

DevBridgeStatus Bridge::importFiles(const std::list<ImportFile>& files, const CKvID& destination, const CKvID& opId)
{
    auto op = startOperation(opId);
    TransferRun run(*this, op);
    Target dest;
    uint32_t code = lookup(destination, dest);
    if (!code && dest.category && dest.path.keys.size() > 1)
        code = CodeBadId;
    if (code) {
        run.setStatus(code);
        return run.finish(PlaceImport);
    }
    int32_t containerKey = 0;
    if (dest.category && !dest.path.keys.empty()) {
        if (itemKind(dest.category->type()) != ItemKind::Containers || prepareForReading(*dest.category)) {
            run.setStatus(CodeBadId);
            return run.finish(PlaceImport);
        }
        std::shared_lock lock(dest.category->mutex());
        const Record* c = dest.category->resolve(dest.path.keys.data(), 1);
        if (!c || !c->container) {
            run.setStatus(CodeBadId);
            return run.finish(PlaceImport);
        }
        containerKey = c->key;
    }
    Device& device = *dest.device;
    const std::vector<Device*> devices{&device};
    // What a read of a file's content waits for besides its bound: a cancel,
    // an unplug.
    TransferRun& running = run;
    const std::function<bool()> stopped = [&running, &devices] { return running.stopReason(devices) != 0; };
    std::vector<SourceItem> items;
    // The pages handed that were named failed here, and the series of the
    // pages taken by their first page's path.
    std::unordered_set<std::string> named;
    std::unordered_map<std::string, RecordSeries> seriesOf;
    for (const ImportFile& file : files) {
        const std::wstring& wpath = file.path;
        SourceItem item;
        item.pcPath = toUtf8(wpath);
        item.name = baseName(item.pcPath);
        item.container = containerKey;
        const std::string ext = extensionOf(item.pcPath);
        const bool page = ext == "html" || ext == "htm";
        if (kvcore::kindToldByStreams(ext))
            item.soundAlone = file.soundAlone ? *file.soundAlone : holdsSoundAlone(item, stopped);
        item.type = dest.category ? memberType(dest.category->type())
                                  : typeForImport(parentName(item.pcPath), ext, item.soundAlone);
        // A song handed to a category that takes its file only as a video
        // (the Movies page's import of an MP4 or Matroska file of sound alone) is
        // stored among the songs, where the device plays it; the result
        // counts it there. A playlist or album keeps its members' type.
        if (dest.category && !containerKey && item.soundAlone && typeAcceptsExtension(item.type, ext)
            && !typeAcceptsExtension(item.type, ext, true))
            item.type = typeForExtension(ext, true);
        if (!dest.category && page)
            item.type = pageRecordType(item.pcPath);
        struct stat st = {};
        if (item.name.empty() || item.name == L"." || item.name == L"..") {
            run.fail(item, CodeBadName);
        } else if (::stat(item.pcPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            writeLog(L"DevBridge: import source %ls cannot be read", wpath.c_str());
            run.fail(item, CodeReadFailed, FailReason::Unreadable);
        } else if (item.type < 0 || !typeAcceptsExtension(item.type, ext, item.soundAlone)) {
            writeLog(L"DevBridge: %ls is not taken by the category", wpath.c_str());
            // Named under the category it came from when that cannot take it
            // back (voice mail, messages of an export), else without a type.
            if (item.type < 0)
                item.type = backupTypeOfFolder(parentName(item.pcPath));
            run.fail(item, CodeUnsupported);
        } else {
            item.size = st.st_size;
            items.push_back(std::move(item));
            continue;
        }
        if (page)
            named.insert(item.pcPath);
    }
    // A page of records is read with the pages of its series after it: the
    // first page handed of a series takes the others handed with it.
    std::unordered_map<std::string, int> firstHanded; // series -> the lowest page number handed
    const auto seriesKey = [](const std::string& path, int& number) {
        const std::string first = firstPageOfSeries(path, &number);
        return first.empty() ? path : first;
    };
    const auto isPageOfRecords = [](const SourceItem& item) {
        const std::string ext = extensionOf(item.pcPath);
        return (ext == "html" || ext == "htm") && itemKind(item.type) == ItemKind::Records;
    };
    for (const SourceItem& item : items) {
        int number = 1;
        if (isPageOfRecords(item)) {
            const auto [at, added] = firstHanded.emplace(seriesKey(item.pcPath, number), number);
            at->second = added ? number : std::min(at->second, number);
        }
    }
    std::vector<SourceItem> taken;
    for (SourceItem& item : items) {
        if (isPageOfRecords(item)) {
            int number = 1;
            if (firstHanded[seriesKey(item.pcPath, number)] != number || seriesOf.count(item.pcPath))
                continue;
            RecordSeries series = recordSeriesAt(item.pcPath, named, [&op] { return !op->cancelled(); });
            item.size = series.bytes;
            seriesOf.emplace(item.pcPath, std::move(series));
        }
        taken.push_back(std::move(item));
    }
    items = std::move(taken);
    run.begin(items);
    Device::WriteScope writing(device, [&] { return !run.stopReason(devices); });
    if (writing.failure()) {
        run.failRest(items, 0, run.stopReason(devices) ? run.stopReason(devices) : writing.failure());
        return run.finish(PlaceImport);
    }
    // What each file copied as it is holds is read while the files before it are copied.
    std::vector<std::size_t> looked;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (lookedAtBeforeItsCopy(items[i]))
            looked.push_back(i);
    LookAhead ahead(
        std::move(looked), [&items](std::size_t i, const auto& stop) { return lookAt(items[i], stop); }, stopped);
    TableSaver saver;
    bool anyStored = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SourceItem& item = items[i];
        if (uint32_t stop = run.stopReason(devices)) {
            run.failRest(items, i, stop);
            break;
        }
        op->setItem(item.type, static_cast<int32_t>(i), static_cast<int32_t>(items.size()), item.name);
        auto category = device.category(item.type);
        if (uint32_t c = prepareForReading(*category)) {
            run.fail(item, c);
            continue;
        }
        if (device.dataSync(item.type)) {
            run.fail(item, CodeDataSyncOn);
            continue;
        }
        const std::string ext = extensionOf(item.pcPath);
        if (itemKind(item.type) == ItemKind::Records) {
            std::string bytes;
            SeriesRecords read;
            if (const auto series = seriesOf.find(item.pcPath); series != seriesOf.end()) {
                Operation::StopBlock stop(*op);
                read = readRecordSeries(item.type, series->second, stop.get());
            } else if (readWholeFile(item.pcPath, bytes, 64 << 20)) {
                read.records = importRecords(item.type, toUtf8(item.name), bytes);
            }
            // A file's records are kept whole or not at all: a cancel, a
            // pause or an unplug up to here keeps nothing of it.
            if (read.stopped || run.stopReason(devices) || !run.advance(item.size, devices)) {
                const uint32_t stop = run.stopReason(devices);
                run.failRest(items, i, stop ? stop : uint32_t(CodeCancelled));
                break;
            }
            // Each page not read is named with its reason, under the
            // category it is of.
            for (const UnreadPage& unread : read.unread) {
                SourceItem page = item;
                page.name = unread.name;
                page.type = unread.type;
                run.fail(page, unread.code, unread.reason);
            }
            if (read.records.empty()) {
                if (read.unread.empty()) {
                    writeLog(L"DevBridge: %ls holds no records the category takes", item.name.c_str());
                    run.fail(item, CodeUnsupported);
                }
                continue;
            }
            {
                std::unique_lock lock(category->mutex());
                for (RecordTree& tree : read.records)
                    addTree(*category, std::move(tree), 0);
            }
            saver.changed(category);
            // Counted as the export counted them: one per record.
            run.arrived(item, static_cast<int>(read.records.size()));
            continue;
        }
        // What goes onto the device: the file, or its conversion (videos to
        // MP4, songs to MP3, video containers of sound alone among them).
        std::string source = item.pcPath;
        std::wstring storedName = item.name;
        ConvertedFile converted;
        FileStamp pcFile; // the PC file as the conversion read it
        ConversionSource read; // what the PC file held as the conversion opened it
        if (needsTranscoding(ext)) {
            if (transcodeMode() == TranscodeSkip) {
                run.noteSkippedTranscode();
                op->addFailed(item.type, item.name);
                continue;
            }
            // A conversion may take minutes: what is stored before it is
            // entered in its table first, and kept whatever happens meanwhile.
            run.saveTables(saver, devices, false);
            const ConversionOutcome outcome = convert(item, transcodeMode(), device.freeBytes(), *op, stopped,
                                                      converted, pcFile, read);
            if (outcome.code == CodeCancelled) {
                const uint32_t stop = run.stopReason(devices);
                run.failRest(items, i, stop ? stop : uint32_t(CodeCancelled));
                break;
            }
            // A song put in place of a video, or the reverse, is stored and
            // counted as what it holds; a playlist or album keeps its type.
            const bool takenAsSong = kvcore::fileKindOf(*kvcore::fileExtension(ext), item.soundAlone)
                                     == kvcore::FK_Audio;
            if (!outcome.code && !item.container && read.song != takenAsSong) {
                item.type = typeForExtension(ext, read.content.soundAlone());
                category = device.category(item.type);
                if (const uint32_t c = prepareForReading(*category)) {
                    run.fail(item, c);
                    continue;
                }
            }
            struct stat st = {};
            if (outcome.code) {
                run.fail(item, outcome.code, outcome.reason);
                continue;
            }
            if (::stat(converted.path().c_str(), &st) != 0) {
                run.fail(item, CodeUnsupported, FailReason::Unconvertible);
                continue;
            }
            op->setItem(item.type, static_cast<int32_t>(i), static_cast<int32_t>(items.size()), item.name);
            op->update([&](TaskProgressRecord& r) { r.total = addClamped(r.total, st.st_size - item.size); });
            item.size = st.st_size;
            source = converted.path();
            storedName = std::wstring(widetext::withoutExtension(item.name)) + (read.song ? L".mp3" : L".mp4");
        }
        // A song, picture or video copied as it is is opened once, to be
        // looked at and copied.
        UniqueFd looked;
        struct stat lookedStat = {};
        FileContent held; // what it holds, a song or video
        if (lookedAtBeforeItsCopy(item)) {
            LookedFile file = lookAtItsTurn(ahead, i, item, stopped);
            looked = std::move(file.fd);
            lookedStat = file.st;
            held = std::move(file.content);
            if (const uint32_t stop = run.stopReason(devices)) {
                run.failRest(items, i, stop);
                break;
            }
            if (file.refusal != FailReason::Unknown) {
                run.fail(item, CodeUnsupported, file.refusal);
                continue;
            }
            const kvcore::FileExtension& known = *kvcore::fileExtension(ext);
            if (kvcore::fileKindOf(known, item.soundAlone) != known.kind && looked.valid())
                storedName = songNameOf(item, looked.get());
        }
        // An empty file is no song, picture or video: refused by name.
        const auto open = [&source, &item, &looked, &lookedStat](UniqueFd& fd, FileStamp& stamp) {
            struct stat st = lookedStat;
            fd = looked.valid() ? std::move(looked) : openRegular(source, &st);
            if (!fd.valid())
                return uint32_t(CodeReadFailed);
            stamp = stampOf(st);
            if (stamp.size == 0) {
                writeLog(L"DevBridge: %ls is empty; it is no song, picture or video", item.name.c_str());
                return uint32_t(CodeUnsupported);
            }
            return 0u;
        };
        StoredPayload payload;
        const PayloadOutcome outcome = run.storePayload(items, i, open, device, item.type, toUtf8(storedName), devices,
                                                        payload);
        if (outcome == PayloadOutcome::RunStopped)
            break;
        if (outcome == PayloadOutcome::ItemFailed)
            continue;
        anyStored = true;
        Record record;
        record.file = payload.file;
        if (describedByItsFile(item.type)) {
            // A conversion is described as its source told, with its own length.
            MediaFacts facts = converted.valid() ? read.content.facts() : held.facts();
            if (converted.valid())
                facts.lengthMs = VideoDecoder::instance().content(payload.opened.get(), stopped).facts().lengthMs;
            describeMedia(record, facts, item.name);
        } else {
            record.set(keys::aName(), Value::utf8(toUtf8(storedName)));
        }
        record.set(keys::aSize(), Value::int64(payload.source.size));
        // The time of the PC file, also for its conversion.
        const int64_t madeNs = converted.valid() ? pcFile.modifiedNs : payload.source.modifiedNs;
        record.set(keys::aCTime(), Value::int64(madeNs / 1000000000));
        int32_t key = 0;
        {
            std::unique_lock lock(category->mutex());
            key = category->addNow(std::move(record));
        }
        saver.changed(category);
        if (item.container) {
            std::unique_lock lock(dest.category->mutex());
            Record entry;
            entry.parent = item.container;
            entry.ref = std::to_string(item.type) + "/" + std::to_string(key);
            dest.category->addNow(std::move(entry));
            saver.changed(dest.category);
        }
        run.arrived(item);
        run.saveTables(saver, devices, true);
    }
    run.saveTables(saver, devices, false);
    if (anyStored)
        device.saveFreeSpace();
    return run.finish(PlaceImport);
}

} // namespace devbridge
