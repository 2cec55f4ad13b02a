/*
 * Checks that CKvID, a QVector of them and DevInfo survive queued calls made by name. A worker
 * thread builds the values and posts three calls to a Sink that lives on the test's thread, where
 * its slots store what arrives and count it. The test compares the values only after the count has
 * reached three.
 */
#include "core/tasks/CoreMetaTypes.h"

#include "support/QtWait.h"

#include <QMetaObject>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

class Sink : public QObject
{
    Q_OBJECT

public:
    CKvID id;
    QVector<CKvID> ids;
    DevInfo info;
    int received = 0;

public slots:
    void onId(CKvID value)
    {
        id = value;
        ++received;
    }
    void onIds(QVector<CKvID> value)
    {
        ids = value;
        ++received;
    }
    void onInfo(DevInfo value)
    {
        info = value;
        ++received;
    }
};

} // namespace

// The three types travel by name through queued calls from another thread.
TEST(CoreMetaTypes, TypesTravelInQueuedCalls)
{
    // Q_ARG hands over a type name, and a queued call can copy its arguments only if that type is
    // registered by then.
    registerCoreMetaTypes();
    Sink sink;
    std::thread worker([&] {
        DevInfo info;
        info.devID = 2;
        info.deviceName = L"Phone";
        info.timeZoneOffsetFromUTC = -3600;
        const CKvID one(1);
        const QVector<CKvID> list{one, one + CKvID(3)};
        const CKvID pair = CKvID(4) + CKvID(29);
        QMetaObject::invokeMethod(&sink, "onId", Qt::QueuedConnection, Q_ARG(CKvID, pair));
        QMetaObject::invokeMethod(&sink, "onIds", Qt::QueuedConnection, Q_ARG(QVector<CKvID>, list));
        QMetaObject::invokeMethod(&sink, "onInfo", Qt::QueuedConnection, Q_ARG(DevInfo, info));
    });
    worker.join();
    ASSERT_TRUE(testsupport::waitUntil([&] { return sink.received == 3; }));
    EXPECT_EQ(sink.id, CKvID(4) + CKvID(29));
    ASSERT_EQ(sink.ids.size(), 2);
    EXPECT_EQ(sink.ids[1], CKvID(1) + CKvID(3));
    EXPECT_EQ(sink.info.devID, 2);
    EXPECT_EQ(sink.info.deviceName, L"Phone");
    EXPECT_EQ(sink.info.timeZoneOffsetFromUTC, -3600);
}

#include "CoreMetaTypesTest.moc"
