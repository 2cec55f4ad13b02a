/*
 * Fills an empty or new folder with the data of a made-up phone: generated media files, one
 * items.tsv table per category and a device.ini. ffmpeg makes the audio and video first, because
 * the table rows record the sizes of the finished files. Rows then collect in memory, linked by
 * the keys that their table hands out, and are written to disk near the end, followed by
 * device.ini. Errors come back as text and an empty string means success. Output made before an
 * error stays in the folder, so a second attempt there is refused until it is emptied.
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

#include <array>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace devbridge {

namespace {

// The result is dereferenced without a test, so name has to be one that keys::find can resolve,
// spelled exactly as it is there.
KeyId key(const char* name)
{
    return *keys::find(name);
}

// The records of one category and the keys handed out.
class TableBuilder
{
public:
    // Overwrites whatever key the record carries. Keys start at 1, which leaves 0 free as the
    // parent of top-level rows. They are unique within one table only, so links to another
    // category have to name the type as well.
    int32_t add(Record record)
    {
        record.key = ++m_last;
        m_records.push_back(std::move(record));
        return m_last;
    }
    // Rows come out in the order they were added. The pointers refer into m_records, so no record
    // may be added while they are in use.
    bool write(const std::string& folder) const
    {
        std::vector<const Record*> rows;
        for (const Record& r : m_records)
            rows.push_back(&r);
        QDir().mkpath(QString::fromStdString(folder));
        return writeFileAtomically(folder + "/items.tsv", formatTable(rows));
    }

private:
    std::vector<Record> m_records;
    int32_t m_last = 0;
};

// The stored path is relative to the category folder, so the file itself has to lie in that
// folder's "files" directory. The creation time is in seconds since the epoch.
Record media(const std::string& file, const std::string& name, int64_t size, int64_t created)
{
    Record r;
    r.file = "files/" + file;
    r.set(key("A_NAME"), Value::utf8(name));
    r.set(key("A_SZIE"), Value::int64(size));
    r.set(key("A_CTIME"), Value::int64(created));
    return r;
}

// Builds a row of text values only. A child row passes its owner's key as parent and says in kind
// what it holds, for instance "PHONE_NUMBER" below a contact. With the defaults it is a top-level
// row without a kind.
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

// Qt reports 0 for a file that doesn't exist, so call this only once the file has been completely
// written.
int64_t fileSize(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).size();
}

// Runs the FFmpeg jobs a few at a time.
class FfmpegJobs
{
public:
    // Only queues the arguments; no process starts before run().
    void add(QStringList arguments) { m_jobs.push_back(std::move(arguments)); }
    // Blocks until the queue is done and returns an empty string, or stops at the first failure
    // with its message. On such an early return the QProcess destructors kill the jobs still
    // running.
    std::string run()
    {
        constexpr int kParallel = 4;
        std::size_t next = 0;
        std::vector<std::unique_ptr<QProcess>> running;
        while (next < m_jobs.size() || !running.empty()) {
            while (running.size() < kParallel && next < m_jobs.size()) {
                auto p = std::make_unique<QProcess>();
                // ffmpeg reports errors on stderr; merging the channels lets readAll() below pick
                // them up.
                p->setProcessChannelMode(QProcess::MergedChannels);
                // The shared options go before the job's own. With -y ffmpeg overwrites an
                // existing output instead of stopping to ask.
                p->start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + m_jobs[next++]);
                if (!p->waitForStarted())
                    return "ffmpeg cannot be started (install the Debian package ffmpeg)";
                running.push_back(std::move(p));
            }
            // The wait is for the oldest job, so a younger one that ends sooner keeps its slot
            // until its turn. -1 turns off Qt's 30 second default timeout. The return value isn't
            // needed, as the exit status and code decide.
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

// Draws a simple landscape that depends on n alone, so the same number gives the same picture. The
// hue steps by 37 degrees and wraps: photo 10 gets 370 % 360 = 10.
QImage photo(int n)
{
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter p(&image);
    const QColor base = QColor::fromHsv((n * 37) % 360, 120, 230);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, base.lighter(130));
    sky.setColorAt(1, base.darker(160));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((n * 71) % 360, 200, 250));
    // The centre stays within x 60 to 259 and y 50 to 109, so the disc of radius 30 is never cut
    // off by the image border.
    p.drawEllipse(QPoint(60 + (n * 13) % 200, 50 + (n * 7) % 60), 30, 30);
    p.setBrush(base.darker(250));
    // The top edge lies between 170 and 199. With a height of 70 the ground reaches at least y =
    // 240, so no strip of sky shows below it.
    p.drawRect(0, 170 + (n % 30), 320, 70);
    return image;
}

} // namespace

std::string makeDemoDevice(const DemoOptions& o)
{
    QDir dir(QString::fromStdString(o.folder));
    // Existing content is never mixed with demo data: only a missing or empty folder is accepted.
    if (dir.exists() && !dir.isEmpty())
        return "the folder " + o.folder + " exists and is not empty";
    if (!QDir().mkpath(dir.path()))
        return "the folder " + o.folder + " cannot be made";
    const std::string root = dir.absolutePath().toStdString();
    // Returns the category folder and, as a side effect, creates it with its "files" directory.
    // ffmpeg doesn't create missing directories, so calling this while the arguments are put
    // together makes the output path ready before the job runs.
    auto folder = [&](int type) {
        const std::string f = root + "/" + typeFolder(type);
        QDir().mkpath(QString::fromStdString(f + "/files"));
        return f;
    };
    // Read once, so that the dates in the tables keep exact distances from each other.
    const int64_t now = std::time(nullptr);
    FfmpegJobs jobs;

    // Songs, ringtone, voice memo, voicemail, podcast and videos come from generated signals.
    static const std::array<const char*, 6> artists = {"Zoë Quartet", "Los Niños", "Åsa & Björn",
                                                       "Дмитрий", "The Examples", "Mélodie"};
    static const std::array<const char*, 3> albums = {"Summer Tones", "Night Lines", "Café Sessions"};
    struct Song
    {
        std::string file, title, artist, album;
    };
    std::vector<Song> songs;
    for (int i = 0; i < o.songs; ++i) {
        // Song i = 7 becomes track8.mp3, "Tone 8", with artist 7 % 6 = 1 and album 7 % 3 = 1. As 3
        // divides 6, an artist always comes with the same album.
        Song s{"track" + std::to_string(i + 1) + ".mp3", "Tone " + std::to_string(i + 1),
               artists[static_cast<std::size_t>(i) % artists.size()],
               albums[static_cast<std::size_t>(i) % albums.size()]};
        // Each song is 55 Hz above the one before, so i = 2 sounds at 330 Hz. The length of 3
        // seconds has to agree with the 3000 ms entered in the song table.
        jobs.add({"-f", "lavfi", "-i", QString("sine=frequency=%1:duration=3").arg(220 + 55 * i), "-ac", "1", "-b:a",
                  "48k", "-metadata", QString::fromStdString("title=" + s.title), "-metadata",
                  QString::fromStdString("artist=" + s.artist), "-metadata", QString::fromStdString("album=" + s.album),
                  QString::fromStdString(folder(DT_MusicAllSong) + "/files/" + s.file)});
        songs.push_back(s);
    }
    // The container is named with "-f ipod" because ffmpeg would otherwise go by the extension
    // .m4r.
    jobs.add({"-f", "lavfi", "-i", "sine=frequency=880:duration=2", "-c:a", "aac", "-b:a", "48k", "-f", "ipod",
              QString::fromStdString(folder(DT_Ringtone) + "/files/Chime.m4r")});
    jobs.add({"-f", "lavfi", "-i", "anoisesrc=d=2:a=0.05", "-c:a", "aac", "-b:a", "32k",
              QString::fromStdString(folder(DT_VoiceMemo) + "/files/Memo 1.m4a")});
    jobs.add({"-f", "lavfi", "-i", "sine=frequency=300:duration=2", "-c:a", "aac", "-b:a", "32k",
              QString::fromStdString(folder(DT_VoiceMail) + "/files/voicemail1.m4a")});
    jobs.add({"-f", "lavfi", "-i", "sine=frequency=500:duration=3", "-ac", "1", "-b:a", "48k", "-metadata",
              "title=Episode 1", QString::fromStdString(folder(DT_PodCast) + "/files/Episode 1.mp3")});
    std::vector<std::pair<int, std::string>> videos;
    for (int i = 0; i < o.videos; ++i) {
        // The first video is the movie "Short Film.mp4"; the others are home videos, numbered from
        // "Clip 1.mp4".
        const int type = i == 0 ? DT_Movies : DT_HomeVideo;
        const std::string file = (i == 0 ? "Short Film" : "Clip " + std::to_string(i)) + std::string(".mp4");
        // Combines two inputs, a test picture and a tone. The yuv420p format is requested because
        // many players can't decode the fuller chroma that x264 may otherwise keep from an RGB
        // source. The title is the file name without its four characters ".mp4".
        jobs.add({"-f", "lavfi", "-i", QString("testsrc=size=320x240:rate=15:duration=2"), "-f", "lavfi", "-i",
                  QString("sine=frequency=%1:duration=2").arg(330 + 110 * i), "-c:v", "libx264", "-preset", "ultrafast",
                  "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "32k", "-shortest", "-metadata",
                  QString::fromStdString("title=" + file.substr(0, file.size() - 4)),
                  QString::fromStdString(folder(type) + "/files/" + file)});
        videos.emplace_back(type, file);
    }
    // Has to come before the rows below, which read the sizes of the files made here.
    if (std::string error = jobs.run(); !error.empty())
        return error;

    TableBuilder songTable;
    std::vector<int32_t> songKeys;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        // Song i is dated 30 + i days back, so the first is the newest and the sixth is 35 days
        // old.
        Record r = media(songs[i].file, songs[i].title, fileSize(folder(DT_MusicAllSong) + "/files/" + songs[i].file),
                         now - 86400 * static_cast<int64_t>(30 + i));
        r.set(key("ATT_SINGER"), Value::utf8(songs[i].artist));
        r.set(key("A_ALBUM"), Value::utf8(songs[i].album));
        r.set(key("ATT_TRACKLENGTH"), Value::int64(3000));
        // The keys are kept for the playlists, whose entries refer to songs by key.
        songKeys.push_back(songTable.add(std::move(r)));
    }
    // Indexing creates a table on first use, so a category without records gets no items.tsv. A
    // std::map also keeps its elements in place when others are added, which the references to the
    // contact and bookmark tables below rely on.
    std::map<int, TableBuilder> tables;
    // The file must already exist under this type's folder, since its size is read here.
    auto addFile = [&](int type, const std::string& file, const std::string& name, int64_t created) {
        return tables[type].add(media(file, name, fileSize(folder(type) + "/files/" + file), created));
    };
    addFile(DT_Ringtone, "Chime.m4r", "Chime", now - 86400 * 90);
    addFile(DT_VoiceMemo, "Memo 1.m4a", "Memo 1", now - 86400 * 3);
    addFile(DT_PodCast, "Episode 1.mp3", "Episode 1", now - 86400 * 9);
    {
        Record vm = media("voicemail1.m4a", "Voicemail", fileSize(folder(DT_VoiceMail) + "/files/voicemail1.m4a"),
                          now - 7200);
        // The same number as the first contact's, so the voicemail can be matched to a person.
        vm.set(key("SENDER"), Value::utf8("+34 600 100 200"));
        vm.set(key("DATE"), Value::int64(now - 7200));
        vm.set(key("DURATION"), Value::int64(2000));
        tables[DT_VoiceMail].add(std::move(vm));
    }
    for (const auto& [type, file] : videos) {
        Record r
            = media(file, file.substr(0, file.size() - 4), fileSize(folder(type) + "/files/" + file), now - 86400 * 12);
        // In milliseconds, matching the two seconds that the video jobs generate.
        r.set(key("ATT_TRACKLENGTH"), Value::int64(2000));
        tables[type].add(std::move(r));
    }

    // Photos, newest last, with albums.
    std::vector<int32_t> photoKeys;
    for (int i = 0; i < o.photos; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
        const std::string path = folder(DT_Photo) + "/files/" + name;
        if (!photo(i).save(QString::fromStdString(path), "JPG", 80))
            return "a photo cannot be written to " + path;
        // Photos are six hours apart. With 10 photos the first is 60 hours old and the last 6
        // hours.
        Record r = media(name, name, fileSize(path), now - 3600 * 6 * static_cast<int64_t>(o.photos - i));
        // Width and height repeat the image size set in photo(); change them together.
        r.set(key("A_WIDTH"), Value::int32(320));
        r.set(key("A_HEIGTH"), Value::int32(240));
        photoKeys.push_back(tables[DT_Photo].add(std::move(r)));
    }
    const std::array<const char*, 3> albumNames = {"Holidays", "Family", "Food"};
    // Without photos no album is made. Album a takes every seventh photo from index a on, so the
    // first gets 0, 7, 14 and the second 1, 8, 15, and no photo is in two albums. With fewer than
    // three photos the later albums stay empty.
    for (std::size_t a = 0; a < albumNames.size() && !photoKeys.empty(); ++a) {
        Record album = texts({{"A_NAME", albumNames[a]}});
        album.container = true;
        const int32_t albumKey = tables[DT_Album].add(std::move(album));
        for (std::size_t i = a; i < photoKeys.size(); i += 7) {
            Record entry;
            entry.parent = albumKey;
            // A reference is the type number, a slash and the key in that type's table. It uses
            // the stored key, not the loop index, which is one lower.
            entry.ref = std::to_string(DT_Photo) + "/" + std::to_string(photoKeys[i]);
            tables[DT_Album].add(std::move(entry));
        }
    }

    // Playlists of the songs.
    const std::array<const char*, 3> playlistNames = {"Favourites", "Workout", "Ruhige Stücke"};
    // List p takes every second song from index p on. The first gets 0, 2, 4 and the third 2, 4,
    // 6, so songs can be in two lists. Unlike the albums, the lists are created even when there
    // are no songs.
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

    // Contacts with their rows.
    struct Person
    {
        const char *first, *last, *company, *phone;
    };
    // The entries vary in script and in which fields are empty, down to a contact with nothing but
    // a phone number.
    static const Person people[] = {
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
    };
    TableBuilder& contacts = tables[DT_Contact];
    for (const Person& person : people) {
        Record c = texts({{"FIRST_NAME", person.first}, {"LAST_NAME", person.last}});
        // An empty company leaves the value out altogether, whereas empty first and last names are
        // still stored as empty text.
        if (*person.company)
            c.set(key("COMPANY_NAME"), Value::utf8(person.company));
        // The contact goes in first because its key is the parent of the rows that follow. The
        // first contact gets key 1, its phone 2 and its mail 3, so the second contact has key 4.
        const int32_t ck = contacts.add(std::move(c));
        contacts.add(texts({{"TYPE", "home"}, {"VALUE", person.phone}}, ck, "PHONE_NUMBER"));
        if (*person.first) {
            std::string mail = std::string(person.first) + "@example.org";
            contacts.add(texts({{"TYPE", "work"}, {"VALUE", mail}}, ck, "EMAIL_ADDRESS"));
        }
    }

    // Notes.
    static const std::pair<const char*, const char*> notes[]
        = {{"Shopping", "Milk\nBread\nÄpfel\nCafé"},
           {"Ideas", "A song about trains\nA film about rain"},
           {"Books to read", "Der Zauberberg\nCien años de soledad\n百年の孤独"},
           {"Packing list", "Passport\nCharger"},
           {"Recipe", "<div>Pancakes</div><div>2 eggs, 200 g flour</div>"}};
    int n = 0;
    for (const auto& [subject, content] : notes) {
        Record r = texts({{"SUBJECT", subject}, {"CONTENT", content}});
        // The first note was created 20 days ago and changed 10 days ago. Each later one is a day
        // newer in both, so the fifth has 16 and 6, and no change precedes its creation.
        r.set(key("DATE_CREATED"), Value::int64(now - 86400 * (20 - n)));
        r.set(key("DATE_MODIFIED"), Value::int64(now - 86400 * (10 - n)));
        tables[DT_Note].add(std::move(r));
        ++n;
    }

    // Message threads.
    static const std::array<std::array<const char*, 4>, 3> threads = {{
        {"+34 600 100 200", "José", "¿Comemos juntos?", "Gerne, um eins!"},
        {"+49 151 2345678", "Zoë", "Bist du schon da?", "Fast, fünf Minuten."},
        {"+81 3 1234 5678", "美咲", "明日は大丈夫？", "Yes, see you tomorrow!"},
    }};
    int t = 0;
    for (const auto& thread : threads) {
        const int32_t threadKey
            = tables[DT_Message].add(texts({{"IDENTIFIER", thread[0]}, {"FIRST_NAME", thread[1]}}));
        for (int m = 0; m < 4; ++m) {
            // The two texts alternate: even m takes index 2, a received message, and odd m takes
            // index 3, one marked as sent by the owner.
            Record msg = texts({{"TEXT", thread[2 + m % 2]}}, threadKey, "MESSAGE");
            // Messages in a thread are ten minutes apart in ascending order, and each thread
            // starts a day earlier than the one before. In the first, m = 3 lies 1800 seconds
            // after m = 0.
            msg.set(key("DATE"), Value::int64(now - 86400 * (t + 1) + 600 * m));
            msg.set(key("IS_FROM_ME"), Value::boolean(m % 2 == 1));
            tables[DT_Message].add(std::move(msg));
        }
        ++t;
    }

    // A bookmark tree.
    TableBuilder& bookmarks = tables[DT_SafariBookmark];
    // Returns the new folder's key for use as a parent, so a folder has to be added before its
    // contents. Parent 0 puts it at the top level.
    auto folderOf = [&](const char* name, int32_t parent) {
        Record f = texts({{"A_NAME", name}}, parent);
        f.container = true;
        return bookmarks.add(std::move(f));
    };
    const int32_t news = folderOf("News", 0);
    bookmarks.add(texts({{"A_NAME", "Example News"}, {"URL", "https://news.example.org/"}}, news));
    const int32_t tech = folderOf("Technik", news);
    bookmarks.add(texts({{"A_NAME", "Qt Documentation"}, {"URL", "https://doc.qt.io/"}}, tech));
    bookmarks.add(texts({{"A_NAME", "FFmpeg"}, {"URL", "https://ffmpeg.org/"}}, tech));
    bookmarks.add(texts({{"A_NAME", "Wikipedia"}, {"URL", "https://www.wikipedia.org/"}}));
    bookmarks.add(texts({{"A_NAME", "Debian"}, {"URL", "https://www.debian.org/"}}));

    // Calendar events.
    for (int e = 0; e < 4; ++e) {
        Record r = texts({{"SUMMARY", e % 2 ? "Zahnarzt" : "Team meeting"},
                          {"LOCATION", e % 2 ? "Praxis Dr. Öz" : "Room 4"}});
        // Events start one to four days from now at the current time of day and last 3600 seconds,
        // one hour.
        r.set(key("STARTDATE"), Value::int64(now + 86400 * (e + 1)));
        r.set(key("ENDDATE"), Value::int64(now + 86400 * (e + 1) + 3600));
        tables[DT_Calendar].add(std::move(r));
    }

    // Tables are written only now, when their rows are complete. The songs have a builder outside
    // the map, so they need a call of their own.
    if (!songTable.write(folder(DT_MusicAllSong)))
        return "a table cannot be written";
    for (const auto& [type, table] : tables)
        if (!table.write(folder(type)))
            return "a table cannot be written";

    // Values are stored as text, numbers included. Apart from the device name, which comes from
    // the options, they are fixed.
    IniDocument facts;
    facts.set("Device", "DeviceName", o.name);
    facts.set("Device", "DeviceGeneralType", "iPhone");
    facts.set("Device", "ProductType", "iPhone10,4");
    facts.set("Device", "ProductVersion", "11.2.5");
    facts.set("Device", "DeviceColor", "silver");
    facts.set("Device", "PhoneNumber", "+49 30 5550199");
    facts.set("Device", "SerialNumber", "F2LDEMO00001");
    facts.set("Device", "DeviceID", "0000demo0000demo0000demo0000demo00000001");
    facts.set("Device", "ModelNumber", "MQ6H2");
    facts.set("Device", "HardwareModel", "D201AP");
    facts.set("Device", "RegionInfo", "ZD/A");
    facts.set("Device", "TimeZone", "Europe/Berlin");
    facts.set("Device", "TimeZoneOffsetFromUTC", "3600");
    facts.set("Device", "TotalDataCapacity", "64000000000");
    facts.set("Device", "TotalSystemCapacity", "5000000000");
    facts.set("Device", "AmountDataAvailable", "41000000000");
    facts.set("Device", "MobileApplicationUsage", "6500000000");
    facts.set("State", "Connected", "1");
    facts.set("State", "Trust", "trusted");
    facts.set("Backup", "Encrypted", "0");
    facts.set("iCloud", "Notes", "0");
    facts.set("iCloud", "Contacts", "0");
    facts.set("Faults", "UnplugAfterBytes", "0");
    facts.set("Faults", "ThrottleBytesPerSecond", "0");
    // Written last, so a device.ini in the folder means that the media and tables before it were
    // completed.
    if (!writeFileAtomically(root + "/device.ini", facts.format()))
        return "device.ini cannot be written";
    return {};
}

} // namespace devbridge
