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
#include "RecordPages.h"
#include "Text.h"
#include "TransferRun.h"
#include "VideoDecoder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace devbridge {

namespace {

// Converts the PC file of item, opened once here (pcFile: its stamp then),
// into converted. The PC file is read as it was opened; when it changed
// meanwhile, the item fails as a copy's would (CodeChangedWhileRead), also
// when it was rewritten through a shared mapping: its pages are written back
// before the conversion reads them, so that such a write gives it new times.
ConversionOutcome convert(const SourceItem& item, bool song, int mode, int64_t room, Operation& op,
                          ConvertedFile& converted, FileStamp& pcFile)
{
    const UniqueFd opened = openRegular(item.pcPath);
    if (!opened.valid()) {
        writeLog(L"DevBridge: import source %ls cannot be read", fromUtf8(item.pcPath).c_str());
        return {CodeReadFailed, FailReason::Unreadable};
    }
    pcFile = stampOfOpen(opened.get());
    writeBackBeforeReading(opened.get(), 0, 0);
    // Nothing of what ffmpeg reads is kept: a digest of the file tells
    // afterwards whether a change time that moved alone changed its bytes.
    const std::string digest = digestOf(opened.get(), pcFile.size);
    ConversionOutcome outcome = VideoDecoder::instance().transcode(opened.get(), item.pcPath, song, mode, room, op,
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

// Whether a song copied as it is holds text of lines, as a playlist or a
// list of files for ffmpeg's concat does, and so no sound: every file of
// sound begins with bytes that no text holds (frame syncs, sizes, zeros).
bool isTextOfLines(int fd)
{
    char head[4096];
    const ssize_t size = ::pread(fd, head, sizeof head, 0);
    if (size <= 0)
        return false;
    const std::string_view bytes(head, static_cast<std::size_t>(size));
    const bool text = std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f;
    });
    return text && bytes.find('\n') != std::string_view::npos;
}

// Whether the PC file holds sound and no video, as its streams tell (a
// Matroska file of it is a song). False when they cannot be read, logged
// with the reason: then the file is taken as its extension says.
bool holdsSoundAlone(const SourceItem& item)
{
    const UniqueFd opened = openRegular(item.pcPath);
    if (!opened.valid())
        return false; // named unreadable where its type is decided
    const FileStreams streams = VideoDecoder::instance().streams(opened.get());
    if (!streams.read)
        writeLog(L"DevBridge: the streams of %ls cannot be read (%ls); it is taken as its extension says",
                 item.name.c_str(), streams.failure.c_str());
    return streams.soundAlone();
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
// without its extension), with its artist, album and length: read from the
// file as it was stored (fd), never from the PC path again.
void describeMedia(Record& record, int fd, const std::wstring& pcName)
{
    const MediaFacts facts = fd >= 0 ? VideoDecoder::instance().facts(fd) : MediaFacts{};
    const std::wstring_view name = facts.title.empty() ? widetext::withoutExtension(pcName) : facts.title;
    record.set(keys::aName(), Value::utf8(toUtf8(name)));
    if (!facts.artist.empty())
        record.set(keys::id(AttrKey::ATT_SINGER), Value::utf8(toUtf8(facts.artist)));
    if (!facts.album.empty())
        record.set(keys::id(AttrKey::A_ALBUM), Value::utf8(toUtf8(facts.album)));
    if (facts.lengthMs > 0)
        record.set(keys::id(AttrKey::ATT_TRACKLENGTH), Value::int64(facts.lengthMs));
}

} // namespace

DevBridgeStatus Bridge::importFiles(const std::list<std::wstring>& paths, const CKvID& destination, const CKvID& opId)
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
    std::vector<SourceItem> items;
    // The pages handed that were named failed here, and the series of the
    // pages taken by their first page's path.
    std::unordered_set<std::string> named;
    std::unordered_map<std::string, RecordSeries> seriesOf;
    for (const std::wstring& wpath : paths) {
        SourceItem item;
        item.pcPath = toUtf8(wpath);
        item.name = baseName(item.pcPath);
        item.container = containerKey;
        const std::string ext = extensionOf(item.pcPath);
        const bool page = ext == "html" || ext == "htm";
        if (kvcore::kindToldByStreams(ext))
            item.soundAlone = holdsSoundAlone(item);
        item.type = dest.category ? memberType(dest.category->type())
                                  : typeForImport(parentName(item.pcPath), ext, item.soundAlone);
        // A song handed to a category that takes its file only as a video
        // (the Movies page's import of a Matroska file of sound alone) is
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
    Device& device = *dest.device;
    const std::vector<Device*> devices{&device};
    Device::WriteScope writing(device, [&] { return !run.stopReason(devices); });
    if (writing.failure()) {
        run.failRest(items, 0, run.stopReason(devices) ? run.stopReason(devices) : writing.failure());
        return run.finish(PlaceImport);
    }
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
        // MP4, songs to MP3, Matroska of sound alone among them).
        std::string source = item.pcPath;
        std::wstring storedName = item.name;
        ConvertedFile converted;
        FileStamp pcFile; // the PC file as the conversion read it
        if (needsTranscoding(ext)) {
            const bool song = kvcore::fileKindOf(*kvcore::fileExtension(ext), item.soundAlone) == kvcore::FK_Audio;
            if (transcodeMode() == TranscodeSkip) {
                run.noteSkippedTranscode();
                op->addFailed(item.type, item.name);
                continue;
            }
            // A conversion may take minutes: what is stored before it is
            // entered in its table first, and kept whatever happens meanwhile.
            run.saveTables(saver, devices, false);
            const ConversionOutcome outcome = convert(item, song, transcodeMode(), device.freeBytes(), *op, converted,
                                                      pcFile);
            if (outcome.code == CodeCancelled) {
                const uint32_t stop = run.stopReason(devices);
                run.failRest(items, i, stop ? stop : uint32_t(CodeCancelled));
                break;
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
            storedName = std::wstring(widetext::withoutExtension(item.name)) + (song ? L".mp3" : L".mp4");
        }
        // A song copied as it is is opened once, to be looked at and copied.
        UniqueFd songFile;
        if (!converted.valid() && kvcore::fileExtension(ext) && kvcore::fileExtension(ext)->kind == kvcore::FK_Audio) {
            songFile = openRegular(source);
            if (songFile.valid() && isTextOfLines(songFile.get())) {
                writeLog(L"DevBridge: %ls is text, a list of files say; it holds no sound", item.name.c_str());
                run.fail(item, CodeUnsupported, FailReason::Unconvertible);
                continue;
            }
        }
        // An empty file is no song, picture or video: refused by name.
        UniqueFd stored; // the file as opened for the copy, where its length is read
        const auto open = [&source, &item, &stored, &songFile](UniqueFd& fd) {
            fd = songFile.valid() ? std::move(songFile) : openRegular(source);
            if (!fd.valid())
                return uint32_t(CodeReadFailed);
            if (stampOfOpen(fd.get()).size == 0) {
                writeLog(L"DevBridge: %ls is empty; it is no song, picture or video", item.name.c_str());
                return uint32_t(CodeUnsupported);
            }
            stored = UniqueFd(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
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
        if (describedByItsFile(item.type))
            describeMedia(record, stored.get(), item.name);
        else
            record.set(keys::aName(), Value::utf8(toUtf8(storedName)));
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
