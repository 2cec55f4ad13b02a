/*
 * Enlarges a device's photo, song and contact tables by cloning the rows already there. Each
 * public function loads one folder's items.tsv into a Table, takes a snapshot of its top-level
 * rows, appends altered copies in turn until the count is reached, and saves once at the end.
 * Nothing reaches the disk before that save, so an exception while reading or appending leaves the
 * table file as it was.
 */
#include "LargeLibrary.h"

#include "AtomicFile.h"
#include "DevBridgeNames.h"
#include "Record.h"
#include "Text.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchlibrary {

namespace {

using devbridge::Record;
using devbridge::Value;

devbridge::KeyId key(std::wstring_view name)
{
    return devbridge::keys::id(name);
}

// A category's table, read whole, grown and written back whole.
class Table
{
public:
    Table(const std::filesystem::path& device, const char* folder) : m_file((device / folder / "items.tsv").string())
    {
        std::string text;
        if (!devbridge::readWholeFile(m_file, text))
            throw std::runtime_error("cannot read " + m_file);
        devbridge::TableReadResult table = devbridge::parseTable(text);
        // A table parsed with losses is refused because save() rewrites the whole file from
        // m_records, and rows dropped here would vanish from it.
        if (!table.readable || table.lossy)
            throw std::runtime_error("cannot read every row of " + m_file);
        m_records = std::move(table.records);
        // Child rows count too, so a new key can't collide with that of a phone number or other
        // child.
        for (const Record& r : m_records)
            m_lastKey = std::max(m_lastKey, r.key);
    }
    void save() const
    {
        if (!devbridge::writeFileAtomically(m_file, devbridge::formatTable(m_records)))
            throw std::runtime_error("cannot write " + m_file);
    }

    // The rows read from the file that are no child of another.
    std::vector<Record> topRows() const
    {
        // Copies, not references: add() may reallocate m_records while callers still read from
        // this list.
        std::vector<Record> top;
        std::copy_if(m_records.begin(), m_records.end(), std::back_inserter(top),
                     [](const Record& r) { return r.parent == 0; });
        return top;
    }
    // Appends the record under a key of its own, which it returns.
    int32_t add(Record record)
    {
        // Replaces the key that a cloned record brings along from its source row.
        record.key = ++m_lastKey;
        m_records.push_back(std::move(record));
        return m_lastKey;
    }

private:
    std::string m_file;
    std::vector<Record> m_records;
    int32_t m_lastKey = 0;
};

// Items of the demo's media in turn up to count, each named by nameOf from
// its number and older than the demo's, one every 10 minutes.
void addMediaRows(const std::filesystem::path& device, const char* folder, int count,
                  const std::function<std::string(int)>& nameOf)
{
    Table table(device, folder);
    const std::vector<Record> demo = table.topRows();
    const long long oldest = 1500000000;
    // With 12 top rows and a count of 50, n runs from 13 to 50 and adds 38 rows, the first cloned
    // from demo[0]. A count of 12 or less adds none.
    for (int n = static_cast<int>(demo.size()) + 1, i = 0; n <= count; ++n, ++i) {
        Record item = demo[i % demo.size()];
        item.set(key(AttrKey::A_NAME), Value::utf8(nameOf(n)));
        // Row 13 gets 1500000000 - 7800 = 1499992200; the LL suffix keeps the product in 64 bits.
        item.set(key(AttrKey::A_CTIME), Value::int64(oldest - n * 600LL));
        table.add(std::move(item));
    }
    table.save();
}

} // namespace

void addPhotoRows(const std::filesystem::path& device, int count)
{
    addMediaRows(device, "Photos", count, [](int n) { return "IMG_" + std::to_string(n) + ".JPG"; });
}

void addSongRows(const std::filesystem::path& device, int count)
{
    addMediaRows(device, "Music", count, [](int n) { return "Tone " + std::to_string(n); });
}

void addContactRows(const std::filesystem::path& device, int count)
{
    Table table(device, "Contacts");
    const std::vector<Record> demo = table.topRows();
    const devbridge::KeyId picture = key(AttrKey::IMAGE);
    for (int n = static_cast<int>(demo.size()) + 1, i = 0; n <= count; ++n, ++i) {
        Record contact = demo[i % demo.size()];
        const devbridge::KeyId lastName = key(AttrKey::LAST_NAME);
        contact.set(lastName, Value::utf8(contact.text(lastName) + " " + std::to_string(n)));
        std::erase_if(contact.attrs, [picture](const auto& attr) { return attr.first == picture; });
        // The contact goes in first because its phone row needs the assigned key as parent.
        const int32_t parent = table.add(std::move(contact));

        Record phone;
        phone.parent = parent;
        phone.kind = devbridge::toUtf8(ObjectKind::PHONE_NUMBER);
        phone.set(key(AttrKey::TYPE), Value::utf8("home"));
        phone.set(key(AttrKey::VALUE), Value::utf8("+1 555 " + std::to_string(1000000 + n)));
        table.add(std::move(phone));
    }
    table.save();
}

} // namespace benchlibrary
