// The search location, the shared position provider and the destination-selection cache.
#include "PlaceSearchFakes.h"
#include "QueryTestSupport.h"
#include "SearchLocation.h"

#include "CPositionInfo.h"
#include "cvnCDestinationSelection.h"

#include <QCoreApplication>
#include <QObject>
#include "EventLoopWait.h"
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace ns_PlaceSearch;

namespace {

class SearchLocationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ClearFixedSearchLocation();
        SetDbHandleSource({});
    }
    placesearchtest::PositionBus bus;
};

TEST_F(SearchLocationTest, NoHoldersNoProviderNoPositionInfo)
{
    EXPECT_EQ(GetSharedPositionProvider(), nullptr);
    EXPECT_TRUE(MakePositionInfo(50.0, 10.0).isNull());
    {
        CSharedPositionProvider_Ptr held;
        GetOrCreateSharedPositionProvider(held);
        ASSERT_FALSE(held.isNull());
        CSharedPositionProvider_Ptr second;
        GetOrCreateSharedPositionProvider(second);
        EXPECT_EQ(second.data(), held.data());
        EXPECT_EQ(GetSharedPositionProvider(), held.data());
        EXPECT_FALSE(MakePositionInfo(50.0, 10.0).isNull());
    }
    EXPECT_EQ(GetSharedPositionProvider(), nullptr);
}

TEST_F(SearchLocationTest, AFixedLocationStaysPutWhileTheReceiverMoves)
{
    ASSERT_TRUE(bus.registered);
    bus.MoveTo(10.0, 50.0);
    GeoPosition3D location;
    GetSearchLocation(location);
    EXPECT_EQ(location.longitude, 10.0);
    EXPECT_EQ(location.latitude, 50.0);

    SetFixedSearchLocation(5.0, 45.0);
    bus.MoveTo(11.0, 51.0);
    GetSearchLocation(location);
    EXPECT_EQ(location.longitude, 5.0);
    EXPECT_EQ(location.latitude, 45.0);
    EXPECT_EQ(location.altitude, -9999.0);

    // Nothing connects while fixed; following again, a refresh reaches the receiver once.
    CSharedPositionProvider_Ptr provider;
    GetOrCreateSharedPositionProvider(provider);
    placesearchtest::CountingMapObject object("o", 45.01, 5.0);
    auto positionInfo = MakePositionInfo(45.01, 5.0);
    ASSERT_FALSE(positionInfo.isNull());
    EXPECT_EQ(positionInfo->CurrentPosition().latitude, 45.0);
    placesearchtest::Recorder receiver;
    EXPECT_EQ(object.ConnectPositionChanged(&receiver, SLOT(OnDone()), Qt::DirectConnection), 1);
    emit provider->PointInfoChanged();
    EXPECT_TRUE(receiver.seen.isEmpty());

    ClearFixedSearchLocation();
    GetSearchLocation(location);
    EXPECT_EQ(location.longitude, 11.0);
    object.ConnectPositionChanged(&receiver, SLOT(OnDone()), Qt::DirectConnection);
    object.ConnectPositionChanged(&receiver, SLOT(OnDone()), Qt::DirectConnection);
    emit provider->PointInfoChanged();
    EXPECT_EQ(receiver.seen, QStringList{"done"});
}

TEST_F(SearchLocationTest, QueriesOnOneHandleShareASelectionUntilTheLastGoes)
{
    static int token = 0;
    CMapHandle* handle = reinterpret_cast<CMapHandle*>(&token);
    SetDbHandleSource([&] { return handle; });
    RegisterLiveQuery();
    RegisterLiveQuery();
    auto first = GetDestinationSelection({});
    auto second = GetDestinationSelection({});
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.data(), second.data());
    EXPECT_EQ(first->GetDbHandle(), handle);
    EXPECT_EQ(CachedSelectionCount(), 1);
    UnregisterLiveQuery();
    EXPECT_EQ(CachedSelectionCount(), 1);
    UnregisterLiveQuery();
    EXPECT_EQ(CachedSelectionCount(), 0);
    // A screen that still holds one keeps it; the next query gets a fresh one.
    EXPECT_EQ(first->GetDbHandle(), handle);
    RegisterLiveQuery();
    auto fresh = GetDestinationSelection({});
    EXPECT_NE(fresh.data(), first.data());
    UnregisterLiveQuery();
    // A stray unregistration does not drive the count below zero.
    UnregisterLiveQuery();
    EXPECT_EQ(LiveQueryCount(), 0);

    SetDbHandleSource([] { return static_cast<CMapHandle*>(nullptr); });
    EXPECT_TRUE(GetDestinationSelection({}).isNull());
}

// Run under ThreadSanitizer: a worker takes and drops strong references while the interface
// thread makes and releases the holders.
TEST_F(SearchLocationTest, TheWeakProviderAcrossAWorkerThread)
{
    std::atomic<bool> stop{false};
    std::atomic<int> seen{0};
    QThread* worker = QThread::create([&] {
        while (!stop.load()) {
            CSharedPositionProvider_Ptr held = LockSharedPositionProvider();
            if (held) {
                (void)held->CompassTimer();
                ++seen;
            }
        }
    });
    worker->start();
    for (int round = 0; round < 20; ++round) {
        CSharedPositionProvider_Ptr provider;
        GetOrCreateSharedPositionProvider(provider);
        const int before = seen.load();
        if (!providertest::ProcessUntil([&] { return seen.load() > before; })) {
            ADD_FAILURE() << "the worker never saw the provider";
            break;
        }
        provider.reset();
        QCoreApplication::processEvents();
    }
    stop = true;
    worker->wait();
    delete worker;
    // A provider the worker held last goes later, in this thread.
    ASSERT_TRUE(providertest::ProcessUntil([&] { return GetSharedPositionProvider() == nullptr; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
