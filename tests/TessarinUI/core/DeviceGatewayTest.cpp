// Every gateway call reaches its own entry point of the device library with
// the arguments in their places (ids, kinds, keys, operation and task ids).

#include "ControllerHarness.h"
#include "DataType.h"
#include "core/device/DeviceGateway.h"

#include <gtest/gtest.h>

#include <functional>

using namespace controllertest;

namespace {

// Stands as the first segment of the ids below and shows as [2] in the recorded lines.
constexpr int Device = 2;

CKvID id(std::initializer_list<int32_t> segments)
{
    return makeId(segments);
}

} // namespace

TEST(DeviceGateway, EachCallReachesItsEntryPointWithItsArguments)
{
    ControllerHarness h;
    testsupport::FixtureDevice& phone = h.addDevice(Device);
    // The fixture chooses the record's key, so the expected lines below are put together from this
    // value instead of fixed numbers.
    const int32_t note = phone.addRecord(DT_Note, {{"SUBJECT", "text", "Shopping"}});
    h.start();
    const CKvID notes = id({Device, DT_Note});
    // 77 differs from the device, category and default ids used here, so an operation id that
    // lands in the wrong place shows in the recorded line.
    const CKvID op(77);
    // One row of the table: the call is run, then the line recorded for entryPoint must equal
    // line.
    struct Case
    {
        const char* entryPoint;
        std::function<void()> call;
        std::string line;
    };
    // These receive the results. The lambdas hold them by reference, so they must be declared
    // before the table and outlive the loop. Their contents are not checked, as the test looks at
    // arguments alone.
    std::list<CKvID> children;
    std::list<CKvVarValue> values;
    std::list<ObjectValues> objects;
    int count = 0;
    CKvID newId;
    TaskProgressRecord record;
    OperationResult result;
    // The first GetChildren row leaves out kind and operation, which reach the library as "" and
    // [0]; the second passes both. The password row is recorded as ***, so it proves the id and
    // the key but not the value passed. In the download row -1 and 41 are neighbouring numbers,
    // and their difference reveals a swap.
    const Case cases[] = {
        {"DevBridge_OpenDevice", [] { gateway::openDevice(Device); }, "OpenDevice [2]"},
        {"DevBridge_LoadCategory", [&] { gateway::loadCategory(notes, op); }, "LoadCategory [2][26] [77]"},
        {"DevBridge_GetChildren", [&] { gateway::children(notes, &children); }, "GetChildren [2][26] \"\" [0]"},
        {"DevBridge_GetChildren", [&] { gateway::children(notes, &children, ObjectKind::MESSAGE, op); },
         "GetChildren [2][26] \"MESSAGE\" [77]"},
        {"DevBridge_CountChildren", [&] { gateway::countChildren(notes, &count, ObjectKind::ATTACHMENT); },
         "CountChildren [2][26] \"ATTACHMENT\""},
        {"DevBridge_GetAttributes",
         [&] {
             gateway::attributes(notes + CKvID(note), {AttrKey::SUBJECT, AttrKey::A_SZIE}, &values);
         },
         "GetAttributes [2][26][" + std::to_string(note) + "] {SUBJECT,A_SZIE}"},
        {"DevBridge_GetAttributesOfMany",
         [&] { gateway::attributesOfMany(notes, {CKvID(note)}, {AttrKey::SUBJECT}, &objects); },
         "GetAttributesOfMany [2][26] 1 ids {SUBJECT}"},
        {"DevBridge_SetAttribute",
         [&] { gateway::setAttribute(notes, AttrKey::A_BACKUP_PASSWORD, CKvVarValue(L"secret")); },
         "SetAttribute [2][26] A_BACKUP_PASSWORD ***"},
        {"DevBridge_CreateChild",
         [&] { gateway::createChild(notes, ObjectKind::Any, &newId, {AttrKey::SUBJECT}, {CKvVarValue(L"New")}); },
         "CreateChild [2][26] \"\" {SUBJECT} {\"New\"}"},
        {"DevBridge_Commit", [&] { gateway::commit(notes); }, "Commit [2][26]"},
        {"DevBridge_AddToContainer",
         [&] {
             gateway::addToContainer({id({Device, DT_Music, 5})}, id({Device, 3, 9}));
         },
         "AddToContainer {[2][3][5]} \"\" [2][3][9]"},
        {"DevBridge_ExportItems", [&] { gateway::exportItems({notes + CKvID(note)}, L"/tmp/out", op); },
         "ExportItems {[2][26][" + std::to_string(note) + "]} \"/tmp/out\" [77]"},
        {"DevBridge_GetProgress", [&] { gateway::progress(op, &record); }, "GetProgress [77]"},
        {"DevBridge_Cancel", [&] { gateway::cancel(op); }, "Cancel [77]"},
        {"DevBridge_GetResult", [&] { gateway::result(op, &result); }, "GetResult [77]"},
        {"DevBridge_AddDownloadTask", [] { gateway::addDownload(L"https://x.example/v", L"/tmp/v", -1, 41); },
         "AddDownloadTask https://x.example/v \"/tmp/v\" [-1] [41]"},
        {"DevBridge_RemoveDownloadTask", [] { gateway::removeDownload(41); }, "RemoveDownloadTask [41]"},
        {"DevBridge_ResetDownloadTask", [] { gateway::resetDownload(41); }, "ResetDownloadTask [41]"},
    };
    for (const Case& c : cases) {
        // Leaves just the calls of this row, so the comparison with a single line also fails if a
        // wrapper calls its entry point twice or not at all.
        devbridgetest::clearCalls();
        c.call();
        EXPECT_EQ(h.callLines({c.entryPoint}), std::vector<std::string>{c.line}) << c.entryPoint;
    }
}

TEST(DeviceGateway, DeviceFactsAreReadThroughTheDeviceKeys)
{
    ControllerHarness h;
    h.addDevice(Device, "Gate Phone")
        .set("Device", "ProductVersion", "9.3")
        .set("Device", "TimeZoneOffsetFromUTC", "3600");
    h.start();
    h.step();
    // Asks the gateway directly and gets the facts by value, without the controller's cache in
    // between.
    const DevInfo facts = gateway::deviceFacts(Device);
    EXPECT_EQ(facts.devID, Device);
    EXPECT_EQ(facts.deviceName, L"Gate Phone");
    EXPECT_EQ(facts.productVersion, L"9.3");
    EXPECT_EQ(facts.timeZoneOffsetFromUTC, 3600);
    // Not set in the fixture but derived from the version: 9.3 is past 8.
    EXPECT_TRUE(facts.isIOS8OrLater);
}
