// Device facts: the cache, fresh reads, no stale facts in a reused record,
// the iOS 8 test, device kinds and the order of device lists.

#include "ControllerHarness.h"
#include "core/controller/DeviceFacts.h"
#include "core/device/DeviceGateway.h"
#include "core/text/DisplayText.h"

#include "ProgramFolder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace controllertest;

namespace {

// Counts the recorded attribute reads on the device itself. The prefix holds the closing bracket
// and a space, so for device 1 "[1] " matches neither "[12] " nor a record id such as "[1][26]".
// rfind with position 0 can match just at the start, which makes it a starts-with test.
size_t factReads(const ControllerHarness& h, int device)
{
    size_t n = 0;
    const std::wstring prefix = L"[" + std::to_wstring(device) + L"] ";
    for (const devbridgetest::Call& c : h.calls("DevBridge_GetAttributes"))
        n += c.arguments.rfind(prefix, 0) == 0;
    return n;
}

} // namespace

TEST(DeviceFacts, ReadyDevicesAreCachedUntilAReload)
{
    ControllerHarness h;
    testsupport::FixtureDevice& phone = h.addDevice(1, "Anna");
    phone.set("Device", "AmountDataAvailable", "1500000000").set("Device", "TimeZoneOffsetFromUTC", "-18000");
    h.start();
    h.step();
    // Drops the reads made by start and step, so the 13 counted below belong to the devInfo call
    // alone.
    devbridgetest::clearCalls();

    DevInfo info;
    // The false flag allows a cached answer, but there is none yet for this device, so the call
    // still goes to the library.
    ASSERT_TRUE(h.controller().devInfo(1, &info, false));
    EXPECT_EQ(factReads(h, 1), 13u); // one key per call
    EXPECT_EQ(info.devID, 1);
    EXPECT_EQ(info.deviceName, L"Anna");
    EXPECT_EQ(info.generalType, L"iPhone");
    EXPECT_EQ(info.productType, L"iPhone9,3");
    EXPECT_EQ(info.productVersion, L"10.3.1");
    EXPECT_EQ(info.serialNumber, L"F2LTEST1");
    EXPECT_EQ(info.timeZone, L"Europe/Berlin");
    EXPECT_EQ(info.totalDataCapacity, 32000000000);
    EXPECT_EQ(info.amountDataAvailable, 1500000000);
    EXPECT_EQ(info.totalSystemCapacity, 4000000000);
    EXPECT_EQ(info.timeZoneOffsetFromUTC, -18000);
    EXPECT_TRUE(info.isIOS8OrLater);
    // The controller keeps the offset apart from the record handed out above, and dateTimeText
    // takes it from there for device 1.
    EXPECT_EQ(h.controller().timeZoneOffset(1), -18000);
    // Device times in lists follow the device's offset.
    setenv("TZ", "UTC", 1);
    tzset();
    const qint64 march7 = 1457341507; // 2016-03-07 09:05:07 UTC
    // 09:05 less 18000 seconds (5 hours) is 04:05. Device 2 was not added, so it has no offset and
    // shows plain UTC.
    EXPECT_EQ(dateTimeText(1, march7), QStringLiteral("2016/03/07 04:05"));
    EXPECT_EQ(dateTimeText(2, march7), QStringLiteral("2016/03/07 09:05"));

    DevInfo cached;
    ASSERT_TRUE(h.controller().devInfo(1, &cached, false));
    // The calls were not cleared since the first read, so an unchanged 13 means that the second
    // devInfo call read nothing.
    EXPECT_EQ(factReads(h, 1), 13u);
    EXPECT_EQ(deviceName(1), QString("Anna"));

    // Offline: the offset goes, the cached facts stay.
    phone.setConnected(false);
    // The controller learns of the disconnection in this step. The offset falls back to 0, so the
    // same time shows as 09:05 again, while the name still comes from the cache.
    h.step();
    EXPECT_EQ(h.controller().timeZoneOffset(1), 0);
    EXPECT_EQ(dateTimeText(1, march7), QStringLiteral("2016/03/07 09:05"));
    EXPECT_EQ(deviceName(1), QString("Anna"));

    // Back with a new name: the cache answers until a reload.
    phone.set("Device", "DeviceName", "Anna's new name");
    phone.setConnected(true);
    // Reconnecting also needs a step before the controller takes the device as online. The calls
    // are cleared after it, so reads made while reconnecting do not count against the 0 expected
    // below.
    h.step();
    ASSERT_FALSE(h.controller().isDevOffline(1));
    devbridgetest::clearCalls();
    ASSERT_TRUE(h.controller().devInfo(1, &cached, false));
    EXPECT_EQ(cached.deviceName, L"Anna");
    EXPECT_EQ(factReads(h, 1), 0u);
    DevInfo fresh;
    // The true flag skips the cache and reads the same 13 keys again. A separate record is used,
    // so the new name cannot be a leftover of the cached one.
    ASSERT_TRUE(h.controller().devInfo(1, &fresh, true));
    EXPECT_EQ(fresh.deviceName, L"Anna's new name");
    EXPECT_EQ(factReads(h, 1), 13u);
    EXPECT_EQ(deviceName(1), QString("Anna's new name")); // the cache took the reload
    EXPECT_EQ(h.controller().timeZoneOffset(1), -18000);
}

TEST(DeviceFacts, DevicesNotReadyAreReadEveryTimeAndNeverCached)
{
    ControllerHarness h;
    h.addDevice(2, "Ben");
    h.start();
    h.step();
    // Takes the device off the controller's ready list again after the step put it there. The
    // library still answers reads, so devInfo succeeds although the controller has no ready device
    // 2.
    h.controller().updateReadyList(2, true); // known to the library, not ready for the controller
    devbridgetest::clearCalls();
    DevInfo info;
    EXPECT_TRUE(h.controller().devInfo(2, &info, false));
    EXPECT_TRUE(h.controller().devInfo(2, &info, false));
    // Two calls of 13 reads each. Had the first result been cached, the count would have stayed at
    // 13.
    EXPECT_EQ(factReads(h, 2), 26u);
    EXPECT_EQ(h.controller().timeZoneOffset(2), 0);
    // A negative id and a null record are both refused with false, so callers may pass them but
    // must check the result.
    EXPECT_FALSE(h.controller().devInfo(-1, &info, false));
    EXPECT_FALSE(h.controller().devInfo(2, nullptr, false));
}

TEST(DeviceFacts, AReusedRecordNeverKeepsAnotherDevicesFacts)
{
    ControllerHarness h;
    h.addDevice(1, "Anna");
    h.start();
    h.step();
    DevInfo record;
    // Fills the record with Anna's facts first. Without this the empty fields below would prove
    // nothing, as a new record might be empty anyway.
    ASSERT_TRUE(h.controller().devInfo(1, &record, true));
    // Device 9 does not exist: every read fails.
    EXPECT_FALSE(h.controller().devInfo(9, &record, true));
    // The id is written even though the call fails, so a matching devID does not show that the
    // other fields were read. The return value does.
    EXPECT_EQ(record.devID, 9);
    EXPECT_TRUE(record.deviceName.empty());
    EXPECT_TRUE(record.productType.empty());
    EXPECT_EQ(record.totalDataCapacity, 0);
    EXPECT_FALSE(record.isIOS8OrLater);
    EXPECT_FALSE(isSupportedDev(9));
    // 0 is also the kind of an iPhone, as the test of four devices shows, so it does not tell an
    // unknown device from a phone.
    EXPECT_EQ(deviceType(9), 0);
}

TEST(DeviceFacts, SystemVersionsFromIOS8On)
{
    // The number before the first dot decides. "10.3" must pass although as text it sorts before
    // "8", and "07.0" counts as 7. "x9.0" and ".9" do not start with a digit and fail, while
    // "12abc.1" passes on its leading 12. The last entry does not fit in 32 bits and must still
    // read as a late version, not wrap round.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"7.1.2", false},  {L"8.0", true},   {L"10.3", true}, {L"", false},     {L"8", true},
        {L"12abc.1", true}, {L"x9.0", false}, {L".9", false},  {L"07.0", false}, {L"99999999999.1", true},
    };
    for (const auto& [version, expected] : cases) {
        SCOPED_TRACE(QString::fromWCharArray(version).toStdString());
        EXPECT_EQ(isIOS8OrLaterVersion(version), expected);
    }
}

namespace {

// Encodes a plain gray picture in memory. The tests recognise an icon by its width, so the size
// matters and the content does not.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(DeviceFacts, KindsIconsAndSupportOfFourDevices)
{
    ProgramFolder program;
    // The two pictures differ in width, 30 for the iPad and 20 for the iPhone, so a width alone
    // tells which file an icon came from.
    program.write("../res/deviceInfo/ipad_s.png", png(30, 40));
    program.write("../res/deviceInfo/iphone_s.png", png(20, 40));
    ControllerHarness h;
    h.addDevice(1).set("Device", "ProductType", "iPad4,1");
    h.addDevice(2).set("Device", "ProductType", "ipod7,1");
    h.addDevice(3).set("Device", "ProductType", "iPhone9,3").set("Device", "ProductVersion", "7.1.2");
    h.addDevice(4).set("Device", "ProductType", "iTouch5,1");
    h.start();
    h.step();
    EXPECT_EQ(deviceType(1), 1);
    // "ipod7,1" is written in lower case and still gets its own kind, so the kind test ignores the
    // case of this name. The model order tested further down does not.
    EXPECT_EQ(deviceType(2), 2);
    EXPECT_EQ(deviceType(3), 0);
    EXPECT_EQ(deviceType(4), 3);
    EXPECT_EQ(deviceIcon(1).width(), 30);
    // The iPod, the iPhone, the iTouch and the unknown device 9 share the iPhone picture.
    for (int device : {2, 3, 4, 9})
        EXPECT_EQ(deviceIcon(device).width(), 20) << device;
    EXPECT_EQ(deviceTypeIcon(1).width(), 30);
    EXPECT_EQ(deviceTypeIcon(-1).width(), 20);
    EXPECT_TRUE(isSupportedDev(1));
    // Device 3 runs 7.1.2, which is below iOS 8.
    EXPECT_FALSE(isSupportedDev(3));
    EXPECT_FALSE(isSupportedDev(-1));
    // With -1 the list holds the four devices, the unsupported one too. With a device id it leaves
    // out that device and also device 3, which isSupportedDev rejects.
    EXPECT_EQ(h.controller().getDevList(-1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(h.controller().getDevList(1), (std::vector<int>{2, 4}));
    EXPECT_EQ(h.controller().getDevList(4), (std::vector<int>{1, 2}));
    EXPECT_TRUE(isDevBefore(1, 3)); // model numbers 41 < 93
    EXPECT_FALSE(isDevBefore(3, 1));
}

TEST(DeviceFacts, ListOrderOfTwoDevices)
{
    struct Case
    {
        const wchar_t* modelA;
        const wchar_t* versionA;
        const wchar_t* modelB;
        const wchar_t* versionB;
        bool aBeforeB;
    };
    // The model number is what remains without the family name and the comma: "iPhone10,1" gives
    // 101. It decides first, so in the first row version 10.0 against 9.0 has no say. Versions
    // break ties and compare as numbers part by part, since as text "10.2" would come before
    // "9.3.5". Equal devices give false both ways, as a strict order for sorting must.
    const Case cases[] = {
        {L"iPhone9,3", L"10.0", L"iPhone10,1", L"9.0", true}, // 93 < 101
        {L"iPhone10,1", L"9.0", L"iPhone9,3", L"10.0", false},
        {L"iPhone9,3", L"10.2", L"iPhone9,3", L"9.3.5", false}, // 10.2 after 9.3.5
        {L"iPhone9,3", L"9.3.5", L"iPhone9,3", L"10.2", true},
        {L"iPhone9,3", L"10.2", L"iPhone9,3", L"10.2.1", true}, // missing part counts 0
        {L"iPhone9,3", L"10.2", L"iPhone9,3", L"10.2", false},
        {L"iPad4,1", L"9.0", L"iPhone4,1", L"9.0", false}, // families removed: same number, then versions
        {L"iPod7,1", L"8.0", L"iPad4,1", L"9.0", false}, // 71 vs 41
        {L"iphone9,3", L"1", L"iPhone9,3", L"2", false}, // removal is case-sensitive: "iphone93" vs "93"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 / %3 %4")
                         .arg(QString::fromWCharArray(c.modelA), QString::fromWCharArray(c.versionA),
                              QString::fromWCharArray(c.modelB), QString::fromWCharArray(c.versionB))
                         .toStdString());
        // Model and version are filled in by hand, so the comparison runs without a controller or
        // a library read.
        DevInfo a;
        a.productType = c.modelA;
        a.productVersion = c.versionA;
        DevInfo b;
        b.productType = c.modelB;
        b.productVersion = c.versionB;
        EXPECT_EQ(a.isBefore(b), c.aBeforeB);
    }
}

TEST(DeviceFacts, TrailingNumbers)
{
    // The digits must stand at the very end: "a1b22" gives 22 and "7x" gives 0. A text without
    // such digits also gives 0, so the result cannot tell "abc" from "0".
    const std::pair<const char*, int> cases[] = {
        {"93", 93}, {"101", 101}, {"abc", 0}, {"", 0}, {"a1b22", 22}, {"7x", 0}, {"007", 7},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(trailingNumber(QString(text)), expected);
    }
    // Compared as numbers; as text "101" would come first.
    EXPECT_TRUE(isTrailingNumberLess("93", "101"));
}

// Stopped and started again in one process (as a library restarted after
// a driver install is), the controller serves the new start's devices:
// the library answers reads, and no ready list, offset or facts of the
// first start remain.
TEST(DeviceFacts, AStartAfterAStopKnowsOnlyTheNewDevices)
{
    {
        // The block ends this harness's life before the second one is built, so the two do not
        // overlap.
        ControllerHarness first;
        first.addDevice(1, "Anna").set("Device", "TimeZoneOffsetFromUTC", "-18000");
        first.start();
        first.step();
        DevInfo info;
        // Puts Anna's facts into the cache, so that there is something the second start could
        // wrongly find.
        ASSERT_TRUE(first.controller().devInfo(1, &info, false));
        ASSERT_EQ(first.controller().timeZoneOffset(1), -18000);
    }
    ControllerHarness second;
    // Uses id 1 again on purpose: leftovers kept by device id would be found under it.
    second.addDevice(1, "Ben").set("Device", "TimeZoneOffsetFromUTC", "3600");
    second.start();
    // Checked before the second step, when the new offset has not been taken over yet. A value
    // other than 0 here would come from the first start.
    EXPECT_EQ(second.controller().timeZoneOffset(1), 0) << "the first start's offset is gone";
    second.step();
    ASSERT_TRUE(second.controller().isDevReady(1));
    DevInfo info;
    // A cached answer is allowed here, so a surviving record would return "Anna".
    ASSERT_TRUE(second.controller().devInfo(1, &info, false));
    EXPECT_EQ(info.deviceName, L"Ben");
    EXPECT_EQ(second.controller().timeZoneOffset(1), 3600);
    std::wstring name;
    EXPECT_EQ(getStrAttr(CKvID(1), DeviceKey::DeviceName, &name), 0u);
    EXPECT_EQ(name, L"Ben");
}
