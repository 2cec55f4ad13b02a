// Reading the attributes of many objects in one call: every child of a
// parent or a list of ids, objects removed meanwhile, unknown keys, empty and
// bad parents, and a device unplugged while the call runs.

#include "BridgeTestSupport.h"
#include "Status.h"

#include <gtest/gtest.h>

#include <future>

using namespace devbridgetests;
using testsupport::DeviceFixture;
using testsupport::FixtureDevice;

namespace {

// Checks the bulk read DevBridge_GetAttributesOfMany against single DevBridge_GetAttributes reads
// by turning both answers into the same short text and comparing the strings. The table test
// clears the recorded calls, makes one bulk call, then asks for each returned object again through
// oneByOne. The last test holds a bulk call in flight, unplugs the phone and expects one status
// and no records. kMany is the place part of the expected statuses, and oneByOne puts it on the
// single reads' codes too, so that both kinds compare equal.
constexpr uint32_t kMany = devbridge::PlaceAttributesOfMany;

// Tries one accessor after the other and takes the first that gives a pointer. A value of another
// kind, an empty one included, becomes "-", so a contact without a last name still shows its slot,
// as in "Bob|-".
std::wstring valueText(const CKvVarValue& v)
{
    if (const wchar_t* s = v.wstr())
        return s;
    if (const int32_t* n = v.int32Ptr())
        return std::to_wstring(*n);
    if (const int64_t* n = v.int64Ptr())
        return std::to_wstring(*n);
    return L"-";
}

std::wstring idText(const CKvID& id)
{
    std::wstring out;
    // An id is a run of four-byte numbers, one for each level, so size() has to be a multiple of
    // four. id({1, 29, 5}) is 12 bytes long and gives "[1][29][5]".
    for (uint32_t i = 0; i < id.size(); i += 4)
        out += L"[" + std::to_wstring(CKvID(id.data() + i, 4).toInt()) + L"]";
    return out;
}

// "[key] value|value", or "[key] status 0x..." for an object not read.
std::wstring recordText(const CKvID& id, DevBridgeStatus status, const std::list<CKvVarValue>& values)
{
    std::wstring out = idText(id);
    // A status other than 0 wins over the values: an object that failed shows its code alone, even
    // if values were passed along.
    if (status) {
        wchar_t hex[16];
        swprintf(hex, 16, L"%x", status);
        return out + L" status 0x" + hex;
    }
    // The first value follows a blank and later ones a bar. An object without values leaves just
    // its id, such as "[7]".
    for (auto v = values.begin(); v != values.end(); ++v)
        out += (v == values.begin() ? L" " : L"|") + valueText(*v);
    return out;
}

std::vector<std::wstring> recordTexts(const std::list<ObjectValues>& objects)
{
    std::vector<std::wstring> out;
    for (const ObjectValues& o : objects)
        out.push_back(recordText(o.id, o.status, o.values));
    return out;
}

// What one GetAttributes call per object answers, in the same form.
std::wstring oneByOne(const CKvID& parent, const CKvID& id, const std::list<std::wstring>& keys)
{
    std::list<CKvVarValue> values;
    // With a null parent the id is already whole. Otherwise it is relative and must be appended to
    // the parent before a single read can find the object.
    const DevBridgeStatus status = DevBridge_GetAttributes(parent.isNull() ? id : parent + id, keys, &values);
    // Keeps the code of the single read but swaps its place for kMany, since the bulk call reports
    // under its own place. Success stays 0, which recordText takes as "show the values".
    return recordText(id, status ? makeStatus(kMany, statusCode(status)) : 0, values);
}

class DevBridgeManyObjects : public ::testing::Test
{
protected:
    // The phone is filled before the library starts, while the delete goes through the library
    // afterwards. That way gone holds a key that really existed, unlike the made-up 99999 in the
    // table.
    void SetUp() override
    {
        phone = &fixture.addDevice("phone", 1, "Anna's iPhone");
        anna = phone->addContact("Anna", "Berg", {"+46 1"});
        bob = phone->addContact("Bob", "");
        gone = phone->addContact("Gone", "Away");
        photo = phone->addMedia(13, "IMG_0001.jpg", "not really a picture");
        startLibrary(sink, fixture);
        ASSERT_EQ(DevBridge_DeleteObject(id({1, 29, gone})), 0u);
        ASSERT_EQ(DevBridge_Commit(id({1, 29})), 0u);
    }
    void TearDown() override { DevBridge_Uninit(); }

    DeviceFixture fixture;
    FixtureDevice* phone = nullptr;
    RecordingSink sink;
    int32_t anna = 0, bob = 0, gone = 0, photo = 0;
};

} // namespace

TEST_F(DevBridgeManyObjects, AnswersEachObjectAsItsOwnReadWouldInOneCall)
{
    const std::list<std::wstring> names{AttrKey::FIRST_NAME, AttrKey::LAST_NAME};
    // One row of the table: what is passed to the bulk call, the status of the call as a whole,
    // and the texts of the records it should append.
    struct Case
    {
        const char* name;
        CKvID parent;
        std::list<CKvID> ids;
        std::list<std::wstring> keys;
        DevBridgeStatus status;
        std::vector<std::wstring> records; // when the call succeeds
    };
    const auto key = [](int32_t k) { return std::to_wstring(k); };
    // An object that cannot be read costs only its own record, and the call still answers 0. A
    // parent that is gone, or a device not connected, fails the whole call, even when another id
    // in the list could be read, as in the last case.
    const Case cases[] = {
        {"every child of a parent",
         id({1, 29}),
         {},
         names,
         0,
         {L"[" + key(anna) + L"] Anna|Berg", L"[" + key(bob) + L"] Bob|-"}},
        {"ids relative to the parent, in their order",
         id({1, 29}),
         {CKvID(bob), CKvID(anna)},
         names,
         0,
         {L"[" + key(bob) + L"] Bob|-", L"[" + key(anna) + L"] Anna|Berg"}},
        {"whole ids of two categories",
         CKvID(),
         {id({1, 13, photo}), id({1, 29, anna})},
         {AttrKey::A_NAME, AttrKey::A_DATATYPE},
         0,
         {L"[1][13][" + key(photo) + L"] IMG_0001.jpg|13", L"[1][29][" + key(anna) + L"] Anna Berg|29"}},
        {"an id gone and one never there",
         id({1, 29}),
         {CKvID(anna), CKvID(gone), CKvID(99999)},
         names,
         0,
         {L"[" + key(anna) + L"] Anna|Berg", L"[" + key(gone) + L"] status 0x280041", L"[99999] status 0x280041"}},
        {"an unknown key",
         id({1, 29}),
         {CKvID(anna)},
         {AttrKey::FIRST_NAME, L"NO_SUCH_KEY", AttrKey::LAST_NAME},
         0,
         {L"[" + key(anna) + L"] Anna|-|Berg"}},
        {"an empty parent", id({1, 26}), {}, names, 0, {}},
        {"a parent gone", id({1, 29, gone}), {}, names, makeStatus(kMany, devbridge::CodeBadId), {}},
        {"a device not connected", id({4, 29}), {}, names, makeStatus(kMany, devbridge::CodeNoDevice), {}},
        {"an id of a device not connected",
         CKvID(),
         {id({1, 29, anna}), id({4, 29, 1})},
         names,
         makeStatus(kMany, devbridge::CodeNoDevice),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count of one below covers the bulk call alone. The
        // single reads at the end of the loop are recorded later and dropped here in the next
        // round.
        devbridgetest::clearCalls();
        std::list<ObjectValues> objects;
        objects.push_back({CKvID(7), 0, {}}); // appended to, or left as it is on failure
        ASSERT_EQ(DevBridge_GetAttributesOfMany(c.parent, c.ids, c.keys, &objects), c.status);
        EXPECT_EQ(devbridgetest::calls().size(), 1u);
        // "[7]" is the text of the record put in beforehand. It must stay first on success and be
        // the only one left on failure.
        std::vector<std::wstring> expected{L"[7]"};
        if (c.status == 0)
            expected.insert(expected.end(), c.records.begin(), c.records.end());
        EXPECT_EQ(recordTexts(objects), expected);
        // The same answers as one read per object.
        objects.pop_front();
        // After a failed case the list is empty by now, so nothing is compared. The ids come back
        // as they were asked for, relative to the parent, which is why oneByOne needs c.parent.
        for (const ObjectValues& o : objects)
            EXPECT_EQ(recordText(o.id, o.status, o.values), oneByOne(c.parent, o.id, c.keys));
    }
}

TEST_F(DevBridgeManyObjects, ADeviceUnpluggedDuringTheCallFailsItAsAWhole)
{
    // The hold is set before the thread starts; set later, the call could finish before the phone
    // is unplugged.
    devbridgetest::holdCalls({.function = "DevBridge_GetAttributesOfMany"});
    auto read = std::async(std::launch::async, [] {
        std::list<ObjectValues> objects;
        const DevBridgeStatus status = DevBridge_GetAttributesOfMany(id({1, 29}), {}, {AttrKey::FIRST_NAME}, &objects);
        return std::make_pair(status, objects.size());
    });
    // Waits until the call is really in flight. Without this the phone might be gone before the
    // call begins, which gives CodeNoDevice instead of CodeDeviceGone.
    ASSERT_TRUE(devbridgetest::waitForHeldCalls(1, "DevBridge_GetAttributesOfMany"));
    phone->setConnected(false);
    devbridgetest::stepEvents();
    const auto [status, count] = read.get();
    EXPECT_EQ(status, makeStatus(kMany, devbridge::CodeDeviceGone));
    EXPECT_EQ(count, 0u) << "nothing half read";
    devbridgetest::resetControls();
    // The same read begun with the phone already away answers another code than one interrupted
    // midway. It runs on the test's own thread, so the hold is reset first.
    std::list<ObjectValues> objects;
    EXPECT_EQ(DevBridge_GetAttributesOfMany(id({1, 29}), {}, {AttrKey::FIRST_NAME}, &objects),
              makeStatus(kMany, devbridge::CodeNoDevice));
    EXPECT_TRUE(objects.empty());
}
