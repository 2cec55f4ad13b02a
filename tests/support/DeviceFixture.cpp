/*
 * Collects devices in memory and writes them as folders with a device.ini and one items.tsv per
 * category. The add methods append items to m_items and set changes m_facts; both reach the disk
 * only through the write methods, while the bytes of media, pictures and attachments are written
 * at once by the add call. Items refer to each other by key, so a parent or member is added before
 * whatever names it. A test usually adds devices to a DeviceFixture, fills them, calls write, and
 * later changes the connection with setConnected or reconnect.
 */
#include "support/DeviceFixture.h"

#include "support/TestEnv.h"

#include "DataTypes.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// Keeps a value within its table cell: a raw tab would start the next column and a newline the
// next row. The backslash is doubled so that a literal backslash followed by t stays distinct from
// an escaped tab.
std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out.push_back(c);
    }
    return out;
}

// An id in hex digits drawn from the device's folder: devices in two folders
// differ, as two real devices do, and a test run is repeatable.
std::string hexIdOf(const fs::path& folder, std::size_t digits)
{
    std::string out;
    uint64_t h = std::hash<std::string>{}(folder.string());
    while (out.size() < digits) {
        // Each step of this generator wraps modulo 2^64, and the digit comes from the top four
        // bits because the low bits of such a generator repeat after short periods. Equal folders
        // start from the same hash, so a shorter id is a prefix of a longer one.
        h = h * 6364136223846793005ULL + 1442695040888963407ULL;
        static const char hex[] = "0123456789abcdef";
        out += hex[(h >> 60) & 0xF];
    }
    return out;
}

} // namespace

FixtureDevice::FixtureDevice(fs::path folder, int index, std::string name) : m_folder(std::move(folder)), m_index(index)
{
    // Index 0 means no index: the entry is left out and the serial number ends in five hex digits
    // of the folder's id. Index 2 gives the serial F2LTEST2 whatever the folder is, so devices
    // that must differ in serial need different indexes.
    if (index > 0)
        set("Device", "Index", std::to_string(index));
    set("Device", "DeviceName", name);
    set("Device", "DeviceGeneralType", "iPhone");
    set("Device", "ProductType", "iPhone9,3");
    set("Device", "ProductVersion", "10.3.1");
    set("Device", "DeviceColor", "black");
    set("Device", "PhoneNumber", "+49 151 0000000");
    set("Device", "SerialNumber", "F2LTEST" + (index > 0 ? std::to_string(index) : hexIdOf(m_folder, 5)));
    set("Device", "DeviceID", hexIdOf(m_folder, 40));
    set("Device", "TimeZone", "Europe/Berlin");
    set("Device", "TimeZoneOffsetFromUTC", "3600");
    set("Device", "TotalDataCapacity", "32000000000");
    set("Device", "TotalSystemCapacity", "4000000000");
    set("State", "Connected", "1");
    set("State", "Trust", "trusted");
}

FixtureDevice& FixtureDevice::set(const std::string& section, const std::string& key, const std::string& value)
{
    auto& entries = m_facts[section];
    // m_facts sorts its sections by name; this list keeps the order in which they were first set,
    // which is the order written to device.ini.
    if (std::find(m_sectionOrder.begin(), m_sectionOrder.end(), section) == m_sectionOrder.end())
        m_sectionOrder.push_back(section);
    for (auto& [k, v] : entries) {
        if (k == key) {
            v = value;
            return *this;
        }
    }
    entries.emplace_back(key, value);
    return *this;
}

// Writes the facts held in memory over the whole file, so entries that something else put into
// device.ini are lost. Keys and values go out unescaped and must not contain newlines.
void FixtureDevice::writeFacts() const
{
    fs::create_directories(m_folder);
    std::string text;
    for (const std::string& section : m_sectionOrder) {
        text += "[" + section + "]\n";
        for (const auto& [k, v] : m_facts.at(section))
            text += k + "=" + v + "\n";
        text += "\n";
    }
    // The text goes to a second file in the same folder and is renamed over device.ini, so a
    // reader finds either the old facts or the complete new ones, never half a file.
    const fs::path temp = m_folder / ".device.ini.fixture";
    writeFileBytes(temp, text);
    fs::rename(temp, m_folder / "device.ini");
}

void FixtureDevice::setConnected(bool connected)
{
    set("State", "Connected", connected ? "1" : "0");
    writeFacts();
}

// Leaves m_facts alone: after setConnected(false) and reconnect(), a further writeFacts() would
// write Connected=0 again.
void FixtureDevice::reconnect() const
{
    std::istringstream in(readFileBytes(m_folder / "device.ini"));
    std::string text;
    std::string section;
    bool set = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.front() == '[') {
            // The next header closes [State] without a Connected line, so the entry is added while
            // the text still belongs to that section.
            if (section == "State" && !set)
                text += "Connected=1\n";
            // Leaving [State] settles the matter either way, which keeps the code after the loop
            // from adding a second entry.
            set = set || section == "State";
            section = line.substr(1, line.find(']') - 1);
        } else if (section == "State" && line.rfind("Connected=", 0) == 0) {
            line = "Connected=1";
            set = true;
        }
        text += line + "\n";
    }
    // Still unset here means that [State] was the last section and had no Connected line, or that
    // the file has no [State] at all.
    if (!set)
        text += section == "State" ? "Connected=1\n" : "[State]\nConnected=1\n";
    const fs::path temp = m_folder / ".device.ini.fixture";
    writeFileBytes(temp, text);
    fs::rename(temp, m_folder / "device.ini");
}

fs::path FixtureDevice::categoryFolder(int type) const
{
    return m_folder / DeviceFixture::typeFolder(type);
}

int32_t FixtureDevice::addMedia(int type, const std::string& fileName, const std::string& bytes,
                                std::vector<FixtureAttr> attrs)
{
    // The path is relative to the category folder and goes into the FILE column in this form.
    const std::string file = "files/" + fileName;
    writeFileBytes(categoryFolder(type) / file, bytes);
    if (std::none_of(attrs.begin(), attrs.end(), [](const FixtureAttr& a) { return a.key == "A_NAME"; }))
        attrs.push_back({"A_NAME", "text", fileName});
    // Added from the real length, 7 bytes giving "7", so callers leave A_SZIE out of attrs.
    attrs.push_back({"A_SZIE", "int64", std::to_string(bytes.size())});
    const int32_t key = m_nextKey++;
    m_items[type].push_back({key, 0, {}, file, {}, false, std::move(attrs)});
    return key;
}

int32_t FixtureDevice::addRecord(int type, std::vector<FixtureAttr> attrs, int32_t parent, const std::string& kind,
                                 bool container)
{
    // One counter serves all categories of the device, so a key is unique across its tables. It
    // starts at 1, which leaves 0 free to mean no parent.
    const int32_t key = m_nextKey++;
    m_items[type].push_back({key, parent, kind, {}, {}, container, std::move(attrs)});
    return key;
}

int32_t FixtureDevice::addContainer(int type, const std::string& name, int32_t parent)
{
    return addRecord(type, {{"A_NAME", "text", name}}, parent, {}, true);
}

int32_t FixtureDevice::addEntry(int containerType, int32_t container, int memberType, int32_t member)
{
    const int32_t key = m_nextKey++;
    // An entry has no attributes of its own; it is a child of the container that points to the
    // member through REF. Member 12 of type 3 becomes "3/12".
    m_items[containerType].push_back(
        {key, container, {}, {}, std::to_string(memberType) + "/" + std::to_string(member), false, {}});
    return key;
}

int32_t FixtureDevice::addContact(const std::string& first, const std::string& last,
                                  const std::vector<std::string>& phones)
{
    // The phone numbers become rows of the same table, tied to the contact by its key as PARENT
    // and told apart by KIND.
    const int32_t contact = addRecord(DT_Contact, {{"FIRST_NAME", "text", first}, {"LAST_NAME", "text", last}});
    for (const std::string& phone : phones)
        addRecord(DT_Contact, {{"TYPE", "text", "home"}, {"VALUE", "text", phone}}, contact, "PHONE_NUMBER");
    return contact;
}

void FixtureDevice::addOrdinaryContacts(int count, std::size_t pictureBytes)
{
    const std::string note(60, 'n');
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        std::vector<FixtureAttr> attrs = {{"FIRST_NAME", "text", "Given" + n},
                                          {"LAST_NAME", "text", "Family"},
                                          {"COMPANY_NAME", "text", "Company " + std::to_string(i % 97)},
                                          {"NOTES", "text", note}};
        // Starts with the first contact: a count of 25 gives pictures to contacts 0, 10 and 20.
        if (i % 10 == 0) {
            const std::string file = "files/p" + n + ".jpg";
            // The appended number makes the content of each picture different; with pictureBytes
            // 100, contact 20 gets 102 bytes.
            writeFileBytes(categoryFolder(DT_Contact) / file, std::string(pictureBytes, 'p') + n);
            attrs.push_back({"IMAGE", "file", file});
        }
        const int32_t contact = addRecord(DT_Contact, attrs);
        addRecord(DT_Contact, {{"TYPE", "text", "home"}, {"VALUE", "text", "+49 30 " + n}}, contact, "PHONE_NUMBER");
        addRecord(DT_Contact, {{"TYPE", "text", "work"}, {"VALUE", "text", "given" + n + "@example.com"}}, contact,
                  "EMAIL_ADDRESS");
    }
}

int32_t FixtureDevice::addMessageThread(const std::string& identifier, const std::vector<std::string>& texts,
                                        const std::string& attachment)
{
    const int32_t thread = addRecord(DT_Message, {{"IDENTIFIER", "text", identifier}});
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Even positions are received and odd ones sent. The third message, i = 2, is received and
        // dated 1500000120.
        const int32_t message = addRecord(DT_Message,
                                          {{"TEXT", "text", texts[i]},
                                           {"DATE", "int64", std::to_string(1500000000 + 60 * i)},
                                           {"IS_FROM_ME", "bool", i % 2 ? "1" : "0"}},
                                          thread, "MESSAGE");
        // Only the first message can carry the attachment, so with no texts it is not written at
        // all.
        if (i > 0 || attachment.empty())
            continue;
        const std::string file = "files/attachment" + std::to_string(message) + ".jpg";
        writeFileBytes(categoryFolder(DT_Message) / file, attachment);
        const int32_t key = m_nextKey++;
        // Pushed directly because addRecord leaves the file empty. On a new device the thread gets
        // key 1, the first message 2 and the attachment 3, so the file is attachment2.jpg and its
        // A_NAME IMG_3.JPG.
        m_items[DT_Message].push_back({key,
                                       message,
                                       "ATTACHMENT",
                                       file,
                                       {},
                                       false,
                                       {{"A_NAME", "text", "IMG_" + std::to_string(key) + ".JPG"},
                                        {"A_SZIE", "int64", std::to_string(attachment.size())}}});
    }
    return thread;
}

void FixtureDevice::writeTables() const
{
    // Only categories that hold an item get a table; the others are not touched.
    for (const auto& [type, items] : m_items) {
        // The columns are the union of the attributes of all items, in order of first appearance.
        // The same key with two kinds makes two columns.
        std::vector<std::pair<std::string, std::string>> columns;
        for (const Item& item : items)
            for (const FixtureAttr& a : item.attrs)
                if (std::find(columns.begin(), columns.end(), std::make_pair(a.key, a.kind)) == columns.end())
                    columns.emplace_back(a.key, a.kind);
        std::string text = "KEY\tPARENT\tKIND\tFILE\tREF\tCONTAINER";
        for (const auto& [key, kind] : columns)
            text += "\t" + key + ":" + kind;
        text += "\n";
        for (const Item& item : items) {
            text += std::to_string(item.key) + "\t" + (item.parent ? std::to_string(item.parent) : "") + "\t"
                    + escape(item.kind) + "\t" + escape(item.file) + "\t" + item.ref + "\t"
                    + (item.container ? "1" : "");
            // Each row fills every column to stay aligned with the header. A contact's row has
            // blank TYPE and VALUE cells once a phone row brings in those columns, and a missing
            // attribute looks the same as an empty one.
            for (const auto& [key, kind] : columns) {
                text += "\t";
                for (const FixtureAttr& a : item.attrs)
                    if (a.key == key && a.kind == kind)
                        text += escape(a.value);
            }
            text += "\n";
        }
        writeRawTable(type, text);
    }
}

void FixtureDevice::write() const
{
    // The tables come first, so a new device's device.ini appears only once its tables are in
    // place.
    writeTables();
    writeFacts();
}

// Takes the text as it is, without escaping. Call it after write(), since writeTables() replaces
// the same file if the category has items.
void FixtureDevice::writeRawTable(int type, const std::string& text) const
{
    writeFileBytes(categoryFolder(type) / "items.tsv", text);
}

DeviceFixture::DeviceFixture(fs::path root)
    : m_root(root.empty() ? TestEnv::current().dataDir() / "devices" : std::move(root))
{
    fs::create_directories(m_root);
}

FixtureDevice& DeviceFixture::addDevice(const std::string& folder, int index, const std::string& name)
{
    // The deque does not move its elements when it grows at the end, so references from earlier
    // calls stay usable as long as the fixture lives.
    m_devices.emplace_back(m_root / folder, index, name);
    return m_devices.back();
}

void DeviceFixture::write() const
{
    for (const FixtureDevice& d : m_devices)
        d.write();
}

std::string DeviceFixture::typeFolder(int type)
{
    return devbridge::typeFolder(type);
}

} // namespace testsupport
