/*
 * Builds a made-up device as a folder on disk: a subfolder per category with an items.tsv table
 * and a files folder, and a device.ini with the device's facts. makeDemoDevice() drives it: it
 * checks the options, lets ffmpeg make the sounds and videos and worker threads paint the photos,
 * then describes the finished files in records. Files come before their records because media
 * records state the file size. Records link to each other by the keys TableBuilder hands out, so a
 * parent is added before its children. The tables are written near the end, device.ini last.
 */
#include "DemoDevice.h"

#include "AtomicFile.h"
#include "DataTypes.h"
#include "IniFile.h"
#include "Record.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace devbridge {

namespace {

// The name must be one keys::find knows, as its result is dereferenced at once. Names are
// therefore passed exactly as the key table spells them, A_SZIE and A_HEIGTH included.
KeyId key(const char* name)
{
    return *keys::find(name);
}

// The records of one category and the keys handed out.
class TableBuilder
{
public:
    // Keys count from 1 within each table, so 0 stays free to mean no parent. A key already in the
    // record is overwritten; the returned one is what children take as parent and other tables use
    // in ref.
    int32_t add(Record record)
    {
        record.key = ++m_last;
        m_records.push_back(std::move(record));
        return m_last;
    }
    bool write(const std::string& folder) const
    {
        QDir().mkpath(QString::fromStdString(folder));
        return writeFileAtomically(folder + "/items.tsv", formatTable(m_records));
    }

private:
    std::vector<Record> m_records;
    int32_t m_last = 0;
};

// The path is stored relative to the category's folder, so no record depends on where the device
// lies. The record belongs in the table of the category whose files folder holds the file.
Record media(const std::string& file, const std::string& name, int64_t size, int64_t created)
{
    Record r;
    r.file = "files/" + file;
    r.set(key("A_NAME"), Value::utf8(name));
    r.set(key("A_SZIE"), Value::int64(size));
    r.set(key("A_CTIME"), Value::int64(created));
    return r;
}

// Empty texts are stored as well; a caller that wants a field left out must not pass it, as the
// contacts do with COMPANY_NAME. The default parent 0 puts the record at the top level of its
// table.
Record texts(std::initializer_list<std::pair<const char*, std::string>> values, int32_t parent = 0,
             const std::string& kind = {})
{
    Record r;
    r.parent = parent;
    r.kind = kind;
    for (const auto& [k, v] : values)
        r.set(key(k), Value::utf8(v));
    return r;
}

// QFileInfo gives 0 for a file that does not exist, so a call made before the file is written
// would put a size of 0 into the record without any error.
int64_t fileSize(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).size();
}

// Runs the FFmpeg jobs a few at a time.
class FfmpegJobs
{
public:
    void add(QStringList arguments) { m_jobs.push_back(std::move(arguments)); }
    // Returns an empty text when all jobs ended with exit code 0, else the reason of the first
    // failure met. The oldest running job is waited for, even if a later one ends sooner, and its
    // slot is then filled. On an early return the QProcess objects still in running are destroyed,
    // which kills their processes.
    std::string run()
    {
        constexpr int kParallel = 4;
        std::size_t next = 0;
        std::vector<std::unique_ptr<QProcess>> running;
        while (next < m_jobs.size() || !running.empty()) {
            while (running.size() < kParallel && next < m_jobs.size()) {
                auto p = std::make_unique<QProcess>();
                p->setProcessChannelMode(QProcess::MergedChannels);
                // With -y ffmpeg overwrites without asking, as nobody answers its prompt;
                // -loglevel error keeps the merged output down to what the failure text should
                // show. Arguments go in as a list without a shell, so names with spaces need no
                // quotes.
                p->start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + m_jobs[next++]);
                if (!p->waitForStarted())
                    return "ffmpeg cannot be started (install the Debian package ffmpeg)";
                running.push_back(std::move(p));
            }
            // -1 lifts QProcess's default limit of 30 seconds, so the exit status is read only
            // once the job has ended.
            running.front()->waitForFinished(-1);
            if (running.front()->exitStatus() != QProcess::NormalExit || running.front()->exitCode() != 0)
                return "ffmpeg failed: " + running.front()->readAll().toStdString();
            running.erase(running.begin());
        }
        return {};
    }

private:
    std::vector<QStringList> m_jobs;
};

struct Person
{
    std::string first, last, company, phone;
};

// The people of the address book: a fixed cast with names in many
// scripts, then made-up ones.
Person personAt(int i)
{
    // The same i gives the same person on each call; the message threads rely on this to write
    // with people of the contact list. Empty strings cover people without a last name, without a
    // company, or with nothing but a phone number.
    static const std::array<std::array<const char*, 4>, 13> cast = {{
        {"José", "Álvarez", "Café Sol", "+34 600 100 200"},
        {"Zoë", "Müller", "", "+49 151 2345678"},
        {"美咲", "山田", "山田商事", "+81 3 1234 5678"},
        {"Ólafur", "Þórsson", "", "+354 555 1234"},
        {"Дмитрий", "Иванов", "", "+7 495 123 4567"},
        {"Søren", "Kierkegård", "", "+45 20 12 34 56"},
        {"Ana", "Łukasiewicz", "Politechnika", "+48 22 123 45 67"},
        {"François", "Dupré", "", "+33 6 12 34 56 78"},
        {"Chloé", "Nguyễn", "", "+84 90 123 4567"},
        {"Bob", "Example", "ACME", "+1 555 0100"},
        {"alice", "", "", "+1 555 0101"},
        {"3M", "", "3M", "+1 555 0102"},
        {"", "", "", "+1 555 0199"},
    }};
    if (i < static_cast<int>(cast.size())) {
        const auto& c = cast[static_cast<std::size_t>(i)];
        return {c[0], c[1], c[2], c[3]};
    }
    static const std::array<const char*, 10> firsts = {"Lena", "Mateo", "Aiko", "Noah", "Inès",
                                                       "Kofi", "Maja",  "Ravi", "Elif", "Tomás"};
    static const std::array<const char*, 10> lasts = {"Berg",   "Santos",   "Tanaka", "Weber",  "Rossi",
                                                      "Mensah", "Kowalski", "Patel",  "Yılmaz", "Novák"};
    // Behind the cast, the last digit of n picks the first name and the tens digit the last name;
    // from n = 100 on a number keeps the names apart. i = 38 gives n = 25: Kofi Tanaka, +1 555
    // 1025. i = 113 gives n = 100: Lena Berg 2. Phone numbers repeat after 9000 people.
    const int n = i - static_cast<int>(cast.size());
    char phone[32];
    std::snprintf(phone, sizeof phone, "+1 555 %04d", 1000 + n % 9000);
    std::string last = lasts[static_cast<std::size_t>(n / 10 % 10)];
    if (n >= 100)
        last += " " + std::to_string(n / 100 + 1);
    return {firsts[static_cast<std::size_t>(n % 10)], last, "", phone};
}

// A landscape of sky, sun and ground in the photo's colours, drawn at any
// size, with a fine grain so that pictures weigh what camera pictures do.
QImage photo(int n, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    {
        // The painter has a block of its own because it must be finished before the pixels are
        // changed through scanLine below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // All shapes are placed in a space of 320x240 and stretched to the real size, so the same
        // n gives the same motif at any size; other proportions than 4:3 stretch the sun into an
        // ellipse.
        p.scale(width / 320.0, height / 240.0);
        const QColor base = QColor::fromHsv((n * 37) % 360, 120, 230);
        QLinearGradient sky(0, 0, 0, 240);
        sky.setColorAt(0, base.lighter(130));
        sky.setColorAt(1, base.darker(160));
        p.fillRect(QRectF(0, 0, 320, 240), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv((n * 71) % 360, 200, 250));
        p.drawEllipse(QPointF(60 + (n * 13) % 200, 50 + (n * 7) % 60), 30, 30);
        p.setBrush(base.darker(250));
        // The ground starts between 170 and 199, and its height of 70 takes it to the lower edge
        // at 240 in each case, so no sky shows beneath it.
        p.drawRect(QRectF(0, 170 + (n % 30), 320, 70));
    }
    // This xorshift generator would stay at 0 forever if it started there. The multiplier is odd,
    // so the product is 0 only when n + 1 is 0. Seeding from n makes the grain the same each time
    // a picture is painted.
    uint32_t state = 0x9E3779B9u * static_cast<uint32_t>(n + 1);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // state % 13 lies in 0 to 12, so the grain runs from -6 to 6. One value goes to all
            // three channels, which changes brightness rather than hue. A red of 253 with grain 6
            // is held at 255; unclamped, qRgb would keep the low 8 bits of 259, which is 3.
            const int grain = static_cast<int>(state % 13) - 6;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + grain, 0, 255), std::clamp(qGreen(c) + grain, 0, 255),
                           std::clamp(qBlue(c) + grain, 0, 255));
        }
    }
    return image;
}

// Paints and saves the photos on a few threads; "" or what went wrong.
std::string writePhotos(const std::string& folder, const DemoOptions& o, std::vector<int64_t>& sizes)
{
    // Sized before any thread starts. Each worker then writes only the slots of the indexes it
    // drew, so sizes needs no lock.
    sizes.assign(static_cast<std::size_t>(o.photos), 0);
    std::atomic<int> next{0};
    std::mutex errorMutex;
    std::string error;
    auto work = [&] {
        // The atomic counter gives each index to exactly one worker, and a quick worker simply
        // draws more of them. A worker that cannot save a photo stops while the others go on;
        // error keeps the failure stored last.
        for (int i = next++; i < o.photos; i = next++) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
            const std::string path = folder + "/" + name;
            if (!photo(i, o.photoWidth, o.photoHeight).save(QString::fromStdString(path), "JPG", 85)) {
                std::lock_guard lock(errorMutex);
                error = "a photo cannot be written to " + path;
                return;
            }
            sizes[static_cast<std::size_t>(i)] = fileSize(path);
        }
    };
    // hardware_concurrency() may answer 0 when it does not know; the clamp makes that 1. The
    // calling thread works too, so 4 workers mean 3 new threads. They are joined before error is
    // read, which is why that read needs no lock.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < workers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    return error;
}

// What tells one device from another: serial number, device id, network
// addresses and phone number, drawn at random as each device is made.
struct Identity
{
    std::string serial, deviceId, wifi, bluetooth, phone;
};

Identity newIdentity(bool ipad)
{
    std::random_device seed;
    // Two draws of 32 bits fill the 64-bit seed, and the clock is mixed in so that it does not
    // rest on random_device alone.
    std::mt19937_64 random((uint64_t(seed()) << 32) ^ seed() ^ uint64_t(std::time(nullptr)));
    auto pick = [&](const char* alphabet, int count) {
        const std::size_t n = std::strlen(alphabet);
        std::string out;
        for (int i = 0; i < count; ++i)
            out += alphabet[random() % n];
        return out;
    };
    auto mac = [&] {
        std::string out = pick("0123456789abcdef", 12);
        // The colons go in from the right, so the positions still to come do not shift:
        // a1b2c3d4e5f6 takes them at 10, 8, 6, 4 and 2 and becomes a1:b2:c3:d4:e5:f6.
        for (int i = 10; i > 0; i -= 2)
            out.insert(static_cast<std::size_t>(i), ":");
        return out;
    };
    Identity id;
    id.serial = (ipad ? "DMP" : "F2L") + pick("0123456789ABCDEFGHJKLMNPQRSTUVWXYZ", 9);
    id.deviceId = pick("0123456789abcdef", 40);
    id.wifi = mac();
    id.bluetooth = mac();
    // An iPad keeps an empty phone number, which deviceFacts() still writes as an empty
    // PhoneNumber.
    if (!ipad)
        id.phone = "+49 30 555" + pick("0123456789", 4);
    return id;
}

// Only the name, the index, the choice between iPad and iPhone and the drawn identity vary. The
// capacities are fixed figures and do not follow the amount of files made.
IniDocument deviceFacts(const DemoOptions& o)
{
    const Identity id = newIdentity(o.ipad);
    IniDocument facts;
    // Index 0 leaves the entry out altogether instead of writing a 0.
    if (o.index > 0)
        facts.set("Device", "Index", std::to_string(o.index));
    facts.set("Device", "DeviceName", o.name);
    facts.set("Device", "DeviceGeneralType", o.ipad ? "iPad" : "iPhone");
    facts.set("Device", "ProductType", o.ipad ? "iPad7,5" : "iPhone10,4");
    facts.set("Device", "ProductVersion", o.ipad ? "12.1.4" : "11.2.5");
    facts.set("Device", "DeviceColor", o.ipad ? "space gray" : "silver");
    facts.set("Device", "PhoneNumber", id.phone);
    facts.set("Device", "SerialNumber", id.serial);
    // Both names get the same drawn id, so they must be changed together.
    facts.set("Device", "DeviceID", id.deviceId);
    facts.set("Device", "UniqueDeviceID", id.deviceId);
    facts.set("Device", "WiFiAddress", id.wifi);
    facts.set("Device", "BluetoothAddress", id.bluetooth);
    facts.set("Device", "ModelNumber", o.ipad ? "MR7F2" : "MQ6H2");
    facts.set("Device", "HardwareModel", o.ipad ? "J71bAP" : "D201AP");
    facts.set("Device", "RegionInfo", "ZD/A");
    facts.set("Device", "TimeZone", "Europe/Berlin");
    facts.set("Device", "TimeZoneOffsetFromUTC", "3600");
    facts.set("Device", "TotalDataCapacity", o.ipad ? "32000000000" : "64000000000");
    facts.set("Device", "TotalSystemCapacity", o.ipad ? "4500000000" : "5000000000");
    facts.set("Device", "AmountDataAvailable", o.ipad ? "18500000000" : "41000000000");
    facts.set("Device", "MobileApplicationUsage", o.ipad ? "3200000000" : "6500000000");
    facts.set("State", "Connected", "1");
    facts.set("State", "Trust", "trusted");
    facts.set("Backup", "Encrypted", "0");
    facts.set("iCloud", "Notes", "0");
    facts.set("iCloud", "Contacts", "0");
    facts.set("Faults", "UnplugAfterBytes", "0");
    facts.set("Faults", "ThrottleBytesPerSecond", "0");
    return facts;
}

} // namespace

// Returns an empty text when the options can be used, else the sentence that says why not. It
// touches no files, so it can be called before anything is made.
std::string checkDemoOptions(const DemoOptions& o)
{
    if (o.name.empty())
        return "the device needs a name";
    if (o.photoWidth < 16 || o.photoHeight < 16)
        return "photos are at least 16x16 pixels";
    // Widened before multiplying: 50000x50000 is 2,500,000,000, more than an int holds, and must
    // still compare as too large.
    if (int64_t(o.photoWidth) * o.photoHeight > kMaxDemoPhotoPixels)
        return "photos hold at most 12 megapixels (4032x3024)";
    for (int count : {o.index, o.photos, o.songs, o.videos, o.contacts, o.notes, o.bookmarks, o.threads, o.messages,
                      o.attachmentThreads})
        if (count < 0)
            return "counts cannot be negative";
    // The picture hangs on the first message of a thread, so each attachment thread needs both a
    // thread and a message. The counts are known not to be negative here.
    if (o.attachmentThreads > o.threads || (o.attachmentThreads > 0 && o.messages == 0))
        return "attachments need threads with messages";
    return {};
}

// Returns an empty text on success, else what went wrong. What a failed run has already made stays
// on disk, so the next run refuses the same folder until it is emptied.
std::string makeDemoDevice(const DemoOptions& o)
{
    if (std::string problem = checkDemoOptions(o); !problem.empty())
        return problem;
    QDir dir(QString::fromStdString(o.folder));
    if (dir.exists() && !dir.isEmpty())
        return "the folder " + o.folder + " exists and is not empty";
    if (!QDir().mkpath(dir.path()))
        return "the folder " + o.folder + " cannot be made";
    // The absolute path is used from here on, so the files made by this process and by ffmpeg do
    // not depend on how the folder was given.
    const std::string root = dir.absolutePath().toStdString();
    // Returns the category's folder, not the files folder in it, and makes both. Calling it again
    // for the same type does no harm, as mkpath also succeeds when the path exists.
    auto folder = [&](int type) {
        const std::string f = root + "/" + typeFolder(type);
        QDir().mkpath(QString::fromStdString(f + "/files"));
        return f;
    };
    const int64_t now = std::time(nullptr);
    FfmpegJobs jobs;

    // Songs, ringtone, voice memo, voicemail, podcast and videos come from generated signals.
    static const std::array<const char*, 6> artists = {"Zoë Quartet", "Los Niños",    "Åsa & Björn",
                                                       "Дмитрий",     "The Examples", "Mélodie"};
    static const std::array<const char*, 3> albums = {"Summer Tones", "Night Lines", "Café Sessions"};
    struct Song
    {
        std::string file, title, artist, album;
    };
    std::vector<Song> songs;
    for (int i = 0; i < o.songs; ++i) {
        Song s{"track" + std::to_string(i + 1) + ".mp3", "Tone " + std::to_string(i + 1),
               artists[static_cast<std::size_t>(i) % artists.size()],
               albums[static_cast<std::size_t>(i) % albums.size()]};
        // Each song is a sine of its own pitch, 55 Hz above the one before: 220, 275, 330. The
        // tags repeat the title, artist and album that the song's record gets below, so file and
        // table agree.
        jobs.add({"-f", "lavfi", "-i", QString("sine=frequency=%1:duration=3").arg(220 + 55 * i), "-ac", "1", "-b:a",
                  "48k", "-metadata", QString::fromStdString("title=" + s.title), "-metadata",
                  QString::fromStdString("artist=" + s.artist), "-metadata", QString::fromStdString("album=" + s.album),
                  QString::fromStdString(folder(DT_MusicAllSong) + "/files/" + s.file)});
        songs.push_back(s);
    }
    // The container is named outright here because of the .m4r ending; the other jobs leave ffmpeg
    // to choose it by the file's ending.
    jobs.add({"-f", "lavfi", "-i", "sine=frequency=880:duration=2", "-c:a", "aac", "-b:a", "48k", "-f", "ipod",
              QString::fromStdString(folder(DT_Ringtone) + "/files/Chime.m4r")});
    jobs.add({"-f", "lavfi", "-i", "anoisesrc=d=2:a=0.05", "-c:a", "aac", "-b:a", "32k",
              QString::fromStdString(folder(DT_VoiceMemo) + "/files/Memo 1.m4a")});
    jobs.add({"-f", "lavfi", "-i", "sine=frequency=300:duration=2", "-c:a", "aac", "-b:a", "32k",
              QString::fromStdString(folder(DT_VoiceMail) + "/files/voicemail1.m4a")});
    jobs.add({"-f", "lavfi", "-i", "sine=frequency=500:duration=3", "-ac", "1", "-b:a", "48k", "-metadata",
              "title=Episode 1", QString::fromStdString(folder(DT_PodCast) + "/files/Episode 1.mp3")});
    // Videos, the film first, then home clips: all listed on the Movie page.
    std::vector<std::string> videos;
    for (int i = 0; i < o.videos; ++i) {
        // Gives Short Film.mp4, Clip 1.mp4, Clip 2.mp4 and so on. The title tag and the record's
        // name later cut off the last four characters, so the ending must stay four characters
        // long.
        const std::string file = (i == 0 ? "Short Film" : "Clip " + std::to_string(i)) + std::string(".mp4");
        // testsrc delivers RGB pictures; without yuv420p, libx264 would choose a 4:4:4 format that
        // many players cannot show.
        jobs.add({"-f",
                  "lavfi",
                  "-i",
                  QString("testsrc=size=320x240:rate=15:duration=2"),
                  "-f",
                  "lavfi",
                  "-i",
                  QString("sine=frequency=%1:duration=2").arg(330 + 110 * i),
                  "-c:v",
                  "libx264",
                  "-preset",
                  "ultrafast",
                  "-pix_fmt",
                  "yuv420p",
                  "-c:a",
                  "aac",
                  "-b:a",
                  "32k",
                  "-shortest",
                  "-metadata",
                  QString::fromStdString("title=" + file.substr(0, file.size() - 4)),
                  QString::fromStdString(folder(DT_Movies) + "/files/" + file)});
        videos.push_back(file);
    }
    // The jobs above were only queued. They must have finished before the tables are built,
    // because the records below read the sizes of these files.
    if (std::string error = jobs.run(); !error.empty())
        return error;

    // The songs have a builder apart from tables and are written on their own at the end. A
    // DT_MusicAllSong entry in tables as well would write the same items.tsv a second time.
    TableBuilder songTable;
    std::vector<int32_t> songKeys;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        Record r = media(songs[i].file, songs[i].title, fileSize(folder(DT_MusicAllSong) + "/files/" + songs[i].file),
                         now - 86400 * static_cast<int64_t>(30 + i));
        r.set(key("ATT_SINGER"), Value::utf8(songs[i].artist));
        r.set(key("A_ALBUM"), Value::utf8(songs[i].album));
        // Must match the duration=3 of the song jobs: 3 seconds, stated in milliseconds. The
        // videos state 2000 for their duration=2 in the same way.
        r.set(key("ATT_TRACKLENGTH"), Value::int64(3000));
        songKeys.push_back(songTable.add(std::move(r)));
    }
    // A category gets its builder on first use, and only those present here are written at the
    // end. std::map keeps references to its values valid while others are added, which the
    // references contacts and bookmarks below depend on.
    std::map<int, TableBuilder> tables;
    auto addFile = [&](int type, const std::string& file, const std::string& name, int64_t created) {
        return tables[type].add(media(file, name, fileSize(folder(type) + "/files/" + file), created));
    };
    addFile(DT_Ringtone, "Chime.m4r", "Chime", now - 86400 * 90);
    addFile(DT_VoiceMemo, "Memo 1.m4a", "Memo 1", now - 86400 * 3);
    addFile(DT_PodCast, "Episode 1.mp3", "Episode 1", now - 86400 * 9);
    {
        Record vm = media("voicemail1.m4a", "Voicemail", fileSize(folder(DT_VoiceMail) + "/files/voicemail1.m4a"),
                          now - 7200);
        // The number of the first person in personAt(), so with at least one contact the caller is
        // in the address book.
        vm.set(key("SENDER"), Value::utf8("+34 600 100 200"));
        vm.set(key("DATE"), Value::int64(now - 7200));
        vm.set(key("DURATION"), Value::int64(2000));
        tables[DT_VoiceMail].add(std::move(vm));
    }
    for (const std::string& file : videos) {
        Record r = media(file, file.substr(0, file.size() - 4), fileSize(folder(DT_Movies) + "/files/" + file),
                         now - 86400 * 12);
        r.set(key("ATT_TRACKLENGTH"), Value::int64(2000));
        tables[DT_Movies].add(std::move(r));
    }

    // Photos, newest last, with albums.
    std::vector<int64_t> photoSizes;
    // Painted before the loop below, which takes each size from photoSizes by index and forms the
    // same file names from i + 1. Both places must keep the same name pattern.
    if (std::string error = writePhotos(folder(DT_Photo) + "/files", o, photoSizes); !error.empty())
        return error;
    std::vector<int32_t> photoKeys;
    for (int i = 0; i < o.photos; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
        // The two newest a minute apart, the others 6 h apart before them:
        // the newest day holds at least two photos at any hour of the day.
        const int64_t age = o.photos - 1 - i;
        // With five photos, i = 4 has age 0 and was taken a minute ago, i = 3 two minutes ago, i =
        // 2 has age 2 and lies 6 hours and 2 minutes back, and i = 0 lies 18 hours and 2 minutes
        // back.
        const int64_t taken = age < 2 ? now - 60 * (age + 1) : now - 120 - 3600 * 6 * (age - 1);
        Record r = media(name, name, photoSizes[static_cast<std::size_t>(i)], taken);
        r.set(key("A_WIDTH"), Value::int32(o.photoWidth));
        r.set(key("A_HEIGTH"), Value::int32(o.photoHeight));
        photoKeys.push_back(tables[DT_Photo].add(std::move(r)));
    }
    const std::array<const char*, 3> albumNames = {"Holidays", "Family", "Food"};
    // Album a takes every seventh photo from index a on: of ten photos Holidays holds 0 and 7,
    // Family 1 and 8, Food 2 and 9. Its entries carry no file but a ref of type and key, so the
    // photo must already have its key. Without photos no album is made.
    for (std::size_t a = 0; a < albumNames.size() && !photoKeys.empty(); ++a) {
        Record album = texts({{"A_NAME", albumNames[a]}});
        album.container = true;
        const int32_t albumKey = tables[DT_Album].add(std::move(album));
        for (std::size_t i = a; i < photoKeys.size(); i += 7) {
            Record entry;
            entry.parent = albumKey;
            entry.ref = std::to_string(DT_Photo) + "/" + std::to_string(photoKeys[i]);
            tables[DT_Album].add(std::move(entry));
        }
    }

    // Playlists of the songs.
    const std::array<const char*, 3> playlistNames = {"Favourites", "Workout", "Ruhige Stücke"};
    // Each list takes every second song from index p on: of five songs Favourites gets 0, 2 and 4,
    // Workout 1 and 3, the third 2 and 4, so a song may be in two lists. Without songs the lists
    // are still made, empty.
    for (std::size_t p = 0; p < playlistNames.size(); ++p) {
        Record list = texts({{"A_NAME", playlistNames[p]}});
        list.container = true;
        const int32_t listKey = tables[DT_Music].add(std::move(list));
        for (std::size_t i = p; i < songKeys.size(); i += 2) {
            Record entry;
            entry.parent = listKey;
            entry.ref = std::to_string(DT_MusicAllSong) + "/" + std::to_string(songKeys[i]);
            tables[DT_Music].add(std::move(entry));
        }
    }

    // Contacts with their rows: the people above first, then made-up ones;
    // the first ones with a picture.
    TableBuilder& contacts = tables[DT_Contact];
    constexpr int kContactPictures = 3;
    for (int i = 0; i < o.contacts; ++i) {
        const Person person = personAt(i);
        Record c = texts({{"FIRST_NAME", person.first}, {"LAST_NAME", person.last}});
        if (!person.company.empty())
            c.set(key("COMPANY_NAME"), Value::utf8(person.company));
        if (i < kContactPictures) {
            const std::string file = "files/contact" + std::to_string(i + 1) + ".jpg";
            const std::string path = folder(DT_Contact) + "/" + file;
            // The numbers from 3000 on start apart from those of the photos, which count from 0,
            // and of the attachments, which count from 1000.
            if (!photo(3000 + i, 120, 120).save(QString::fromStdString(path), "JPG", 85))
                return "a contact picture cannot be written to " + path;
            c.set(key("IMAGE"), Value{ValueKind::File, 0, file});
        }
        // The contact goes in first because its phone and mail rows name its key as their parent.
        // Each person gets a phone row; the mail address is built from the first name, so people
        // without one get none.
        const int32_t ck = contacts.add(std::move(c));
        contacts.add(texts({{"TYPE", "home"}, {"VALUE", person.phone}}, ck, "PHONE_NUMBER"));
        if (!person.first.empty())
            contacts.add(texts({{"TYPE", "work"}, {"VALUE", person.first + "@example.org"}}, ck, "EMAIL_ADDRESS"));
    }

    // Notes.
    static const std::pair<const char*, const char*> notes[] = {
        {"Shopping", "Milk\nBread\nÄpfel\nCafé"},
        {"Ideas", "A song about trains\nA film about rain"},
        {"Books to read", "Der Zauberberg\nCien años de soledad\n百年の孤独"},
        {"Packing list", "Passport\nCharger"},
        {"Recipe", "<div>Pancakes</div><div>2 eggs, 200 g flour</div>"}};
    for (int i = 0; i < o.notes; ++i) {
        // Guards the index into notes: past the five listed ones the text is made from the number,
        // so i = 5 gives Note 6.
        const bool listed = i < static_cast<int>(std::size(notes));
        const std::string number = std::to_string(i + 1);
        Record r = listed ? texts({{"SUBJECT", notes[i].first}, {"CONTENT", notes[i].second}})
                          : texts({{"SUBJECT", "Note " + number}, {"CONTENT", "Line one of note " + number}});
        r.set(key("DATE_CREATED"), Value::int64(now - 86400 * (20 - i)));
        r.set(key("DATE_MODIFIED"), Value::int64(now - 86400 * (10 - i)));
        tables[DT_Note].add(std::move(r));
    }

    // Message threads; the first message of the first threads carries a picture.
    static const std::array<std::array<const char*, 2>, 3> replies = {{
        {"¿Comemos juntos?", "Gerne, um eins!"},
        {"Bist du schon da?", "Fast, fünf Minuten."},
        {"明日は大丈夫？", "Yes, see you tomorrow!"},
    }};
    // Thread t is with the same person as contact t, so its IDENTIFIER equals that contact's phone
    // number if there are that many contacts. The three pairs of replies are used in turn.
    for (int t = 0; t < o.threads; ++t) {
        const Person peer = personAt(t);
        const auto& pair = replies[static_cast<std::size_t>(t) % replies.size()];
        const int32_t threadKey = tables[DT_Message].add(
            texts({{"IDENTIFIER", peer.phone}, {"FIRST_NAME", peer.first}}));
        for (int m = 0; m < o.messages; ++m) {
            Record msg = texts({{"TEXT", pair[static_cast<std::size_t>(m % 2)]}}, threadKey, "MESSAGE");
            // Thread t starts t + 1 days ago and its messages follow ten minutes apart: for t = 1,
            // m = 2 that is two days ago plus 20 minutes. Odd messages are the owner's, in step
            // with the second text of the pair.
            msg.set(key("DATE"), Value::int64(now - 86400 * (t + 1) + 600 * m));
            msg.set(key("IS_FROM_ME"), Value::boolean(m % 2 == 1));
            const int32_t messageKey = tables[DT_Message].add(std::move(msg));
            if (m == 0 && t < o.attachmentThreads) {
                const std::string file = "attachment" + std::to_string(t + 1) + ".jpg";
                const std::string path = folder(DT_Message) + "/files/" + file;
                if (!photo(1000 + t, 640, 480).save(QString::fromStdString(path), "JPG", 85))
                    return "an attachment cannot be written to " + path;
                Record attachment = media(file, "IMG_" + std::to_string(5000 + t) + ".JPG", fileSize(path),
                                          now - 86400 * (t + 1));
                // The parent is the message, not the thread, which makes three levels: thread,
                // message, attachment. messageKey is therefore taken when the message is added.
                attachment.parent = messageKey;
                attachment.kind = "ATTACHMENT";
                tables[DT_Message].add(std::move(attachment));
            }
        }
    }

    // A bookmark tree: the sites below in folders, then numbered ones at the top.
    TableBuilder& bookmarks = tables[DT_SafariBookmark];
    // Parent 0 places a folder at the top. A folder must be added before what lies in it, since
    // the key returned here is the children's parent. Both folders are made even when no bookmarks
    // are asked for.
    auto folderOf = [&](const char* name, int32_t parent) {
        Record f = texts({{"A_NAME", name}}, parent);
        f.container = true;
        return bookmarks.add(std::move(f));
    };
    const int32_t news = folderOf("News", 0);
    const int32_t tech = folderOf("Technik", news);
    const struct
    {
        const char* name;
        const char* url;
        int32_t folder;
    } sites[] = {{"Example News", "https://news.example.org/", news},
                 {"Qt Documentation", "https://doc.qt.io/", tech},
                 {"FFmpeg", "https://ffmpeg.org/", tech},
                 {"Wikipedia", "https://www.wikipedia.org/", 0},
                 {"Debian", "https://www.debian.org/", 0}};
    for (int i = 0; i < o.bookmarks; ++i) {
        if (i < static_cast<int>(std::size(sites))) {
            bookmarks.add(texts({{"A_NAME", sites[i].name}, {"URL", sites[i].url}}, sites[i].folder));
            continue;
        }
        // Numbering goes on from the listed sites, so the first made-up one, i = 5, is Site 6.
        // Without a parent argument it lands at the top level.
        const std::string number = std::to_string(i + 1);
        bookmarks.add(texts({{"A_NAME", "Site " + number}, {"URL", "https://site" + number + ".example.org/"}}));
    }

    // Calendar events.
    for (int e = 0; e < 4; ++e) {
        // Even events are meetings, odd ones Zahnarzt. They start one to four days from now at the
        // present time of day and last an hour.
        Record r = texts(
            {{"SUMMARY", e % 2 ? "Zahnarzt" : "Team meeting"}, {"LOCATION", e % 2 ? "Praxis Dr. Öz" : "Room 4"}});
        r.set(key("STARTDATE"), Value::int64(now + 86400 * (e + 1)));
        r.set(key("ENDDATE"), Value::int64(now + 86400 * (e + 1) + 3600));
        tables[DT_Calendar].add(std::move(r));
    }

    // By now all media files exist and all keys are given out. Adding a record after this point
    // would leave it out of the written table.
    if (!songTable.write(folder(DT_MusicAllSong)))
        return "a table cannot be written";
    for (const auto& [type, table] : tables)
        if (!table.write(folder(type)))
            return "a table cannot be written";

    // Written after the tables, so a run that fails earlier leaves a folder without device.ini.
    const IniDocument facts = deviceFacts(o);
    if (!writeFileAtomically(root + "/device.ini", facts.format()))
        return "device.ini cannot be written";
    return {};
}

} // namespace devbridge
