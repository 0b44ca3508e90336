// The change notice by signature text, as the object managers connect it, and queued from a
// store thread: its argument types must be known to the meta-object system by those names.
#include "UgdsManagerFixture.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QObject>

#include <gtest/gtest.h>

#include <thread>

namespace UgdsManagerTesting {

class ChangeReceiver : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    uint32_t kind = 0;
    uint32_t first = 0;
    uint32_t second = 0;

public slots:
    void OnUgdsChange(UGDS_Object_e k, UgdsManager::UgdsID_t a, UgdsManager::UgdsID_t b)
    {
        ++calls;
        kind = static_cast<uint32_t>(k);
        first = a;
        second = b;
    }
};

namespace {

constexpr const char* kSignals[] = {
    "ObjectChangeNotify(UGDS_Object_e,UgdsManager::UgdsID_t,UgdsManager::UgdsID_t)",
    "ProgressStateNotify(int,QString)",
    "RecreateUgdsNotify()",
    "sigSetAlarm(QString,QString,int,int,int,bool)",
};
constexpr const char* kSlots[] = {"OnUgdsError()", "OnSuspend()", "OnWakeup()", "OnSdCardInsert(QString)",
                                  "OnSdCardRemove(QString)"};

TEST_F(ManagerTest, SignaturesResolveInNormalForm)
{
    UgdsManager& manager = Make();
    const QMetaObject* meta = manager.metaObject();
    for (const char* signature : kSignals) {
        EXPECT_EQ(QMetaObject::normalizedSignature(signature), QByteArray(signature)) << signature;
        EXPECT_GE(meta->indexOfSignal(signature), 0) << signature;
    }
    for (const char* signature : kSlots)
        EXPECT_GE(meta->indexOfSlot(signature), 0) << signature;
    EXPECT_TRUE(QMetaType::fromName("UGDS_Object_e").isValid());
    EXPECT_TRUE(QMetaType::fromName("UgdsManager::UgdsID_t").isValid());
}

TEST_F(ManagerTest, ChangeNoticeCrossesThreadsQueued)
{
    UgdsManager& manager = Make();
    ChangeReceiver receiver;
    ASSERT_TRUE(QObject::connect(&manager,
                                 SIGNAL(ObjectChangeNotify(UGDS_Object_e,UgdsManager::UgdsID_t,UgdsManager::UgdsID_t)),
                                 &receiver, SLOT(OnUgdsChange(UGDS_Object_e,UgdsManager::UgdsID_t,UgdsManager::UgdsID_t)),
                                 Qt::QueuedConnection));
    std::thread storeThread([&manager] { emit manager.ObjectChangeNotify(UGDS_Object_e::Route, 0x18, 0x28); });
    storeThread.join();
    EXPECT_EQ(receiver.calls, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.kind, 0x100u);
    EXPECT_EQ(receiver.first, 0x18u);
    EXPECT_EQ(receiver.second, 0x28u);
}

}  // namespace
}  // namespace UgdsManagerTesting

#include "UgdsManagerSignalsTest.moc"
