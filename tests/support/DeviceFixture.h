#pragma once

// Builds folder devices for the simulated device library: a devices root
// with one folder per device, its facts file and its category tables
// (the formats of DevBridge/README.md). Used by the library's own
// tests and by every test that needs a device.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One attribute of a fixture item: name, kind ("text", "int32", "int64",
// "bool", "file") and the value as written in the table.
struct FixtureAttr
{
    std::string key;
    std::string kind;
    std::string value;
};

class FixtureDevice
{
public:
    FixtureDevice(std::filesystem::path folder, int index, std::string name);

    const std::filesystem::path& folder() const { return m_folder; }
    int index() const { return m_index; }

    // A facts entry ([Device], [State], [Backup], [iCloud], [Faults]).
    FixtureDevice& set(const std::string& section, const std::string& key, const std::string& value);
    // Writes device.ini now (use after changing facts of a plugged device).
    void writeFacts() const;
    void setConnected(bool connected);
    // Plugs the device in again by changing only [State] Connected in
    // device.ini as the file is now, keeping what the library wrote there
    // (its free space, the unplug fault's Connected=0).
    void reconnect() const;

    // Items; each returns its key. Files get the given bytes; a media item is
    // named after its file unless attrs name it.
    int32_t addMedia(int type, const std::string& fileName, const std::string& bytes,
                     std::vector<FixtureAttr> attrs = {});
    int32_t addRecord(int type, std::vector<FixtureAttr> attrs, int32_t parent = 0, const std::string& kind = {},
                      bool container = false);
    int32_t addContainer(int type, const std::string& name, int32_t parent = 0);
    int32_t addEntry(int containerType, int32_t container, int memberType, int32_t member);
    int32_t addContact(const std::string& first, const std::string& last, const std::vector<std::string>& phones = {});
    // count contacts as a person who uses the device a lot keeps them:
    // "Given<i> Family", a company, a 60-character note, a home phone number
    // and a work e-mail address each; every tenth with a picture file of its
    // own of about pictureBytes bytes.
    void addOrdinaryContacts(int count, std::size_t pictureBytes);
    // A thread of the messages category with one message per text, received
    // and sent in turn, a minute apart; the first message carries a picture
    // file with these bytes when they are given. Returns the thread's key.
    int32_t addMessageThread(const std::string& identifier, const std::vector<std::string>& texts,
                             const std::string& attachment = {});
    // Writes all category tables; write() the tables and the facts.
    void writeTables() const;
    void write() const;
    // Replaces a table file with raw text (for damaged files).
    void writeRawTable(int type, const std::string& text) const;
    std::filesystem::path categoryFolder(int type) const;

private:
    struct Item
    {
        int32_t key;
        int32_t parent;
        std::string kind;
        std::string file;
        std::string ref;
        bool container;
        std::vector<FixtureAttr> attrs;
    };

    std::filesystem::path m_folder;
    int m_index;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> m_facts;
    std::vector<std::string> m_sectionOrder;
    std::map<int, std::vector<Item>> m_items;
    int32_t m_nextKey = 1;
};

class DeviceFixture
{
public:
    // Devices under root, or under "<data folder>/devices" of the test environment.
    explicit DeviceFixture(std::filesystem::path root = {});

    const std::filesystem::path& root() const { return m_root; }
    // An iPhone on iOS 10.3 with trust given; write() puts it on disk.
    FixtureDevice& addDevice(const std::string& folder, int index = 0, const std::string& name = "Test iPhone");
    void write() const;

    // The folder name of a data category inside a device.
    static std::string typeFolder(int type);

private:
    std::filesystem::path m_root;
    std::deque<FixtureDevice> m_devices; // stable references
};

} // namespace testsupport
