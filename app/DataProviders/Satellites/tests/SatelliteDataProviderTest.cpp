// The satellite provider over a satellites source that counts its subscriptions, and over the
// real positioning component reading a recorded receiver log on the pseudo-terminal receiver.
#include "SatelliteDataProvider.h"

#include "EventLoopWait.h"
#include "GpsdSkyReference.h"
#include "ProviderTestBus.h"
#include "cvnCDataItem.h"
#include "cvnCLDP_COM.h"
#include "cvnCManager.h"
#include "cvnCSerialBuffer.h"
#include "cvnFakeReceiver.h"
#include "cvnHost.h"
#include "cvnHostSerial.h"
#include "testing/cvnHostTestRoot.h"

#include <QObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace satellitestest {

constexpr uint32_t kSatellitesId = SatelliteDataProvider::kSatellitesId;

using providertest::BusManager;
using providertest::KeepComponent;

using providertest::ProcessUntil;

// Stands in for the positioning component: keeps no published state, gives its satellites
// item (held from the start) whenever asked, publishes it on demand and counts the
// subscriptions to it.
class SatelliteSource : public providertest::RecordNode<cvnSatelliteInfo_t> {
public:
    SatelliteSource()
    {
        SetItemsOnDemand();
        Hold(kSatellitesId, cvnSatelliteInfo_t());
    }
    void Put(const cvnSatelliteInfo_t& record) { Send(kSatellitesId, record); }
};

class SatelliteReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<cvnSatellites> received;
public slots:
    void onSatellites(cvnSatellites satellites) { received.push_back(satellites); }
};

constexpr const char* kSlot = "1onSatellites(cvnSatellites)";

// Five in view, three of them used, with numbers unlike each other field by field.
cvnSatelliteInfo_t FiveInView()
{
    cvnSatelliteInfo_t record;
    record.usedCount = 3;
    record.inViewCount = 5;
    const uint8_t prns[] = {3, 8, 14, 22, 31};
    for (int i = 0; i < 5; ++i) {
        record.inViewList[i] = prns[i];
        record.details[i].number = prns[i];
        record.details[i].azimuth = static_cast<uint16_t>(100 * i + 7);
        record.details[i].elevation = static_cast<uint8_t>(10 + i);
        record.details[i].signal = static_cast<uint16_t>(40 + i);
        record.details[i].used = i < 3 ? 1 : 0;
    }
    record.usedList[0] = 3;
    record.usedList[1] = 8;
    record.usedList[2] = 14;
    return record;
}

class SatelliteProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, &source, &KeepComponent), 0);
    }
    void TearDown() override { BusManager().Shutdown(); }

    SatelliteSource source;
};

TEST_F(SatelliteProviderTest, OneSubscriptionFromTheFirstReceiverToTheLast)
{
    SatelliteDataProvider provider;
    SatelliteReceiver first;
    SatelliteReceiver second;

    // No receiver: nothing subscribed, so a publication reaches no one.
    source.Put(FiveInView());
    EXPECT_EQ(source.subscribed[kSatellitesId], 0);

    provider.Connect(&first, kSlot);
    provider.Connect(&second, kSlot);
    provider.Connect(&first, kSlot);  // connected once all the same
    EXPECT_EQ(source.subscribed[kSatellitesId], 1);
    EXPECT_EQ(provider.ReceiverCount(), 2);
    first.received.clear();
    second.received.clear();

    source.Put(FiveInView());
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_EQ(second.received.size(), 1u);

    provider.Disconnect(&first, kSlot);
    EXPECT_EQ(source.unsubscribed[kSatellitesId], 0);
    source.Put(FiveInView());
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_EQ(second.received.size(), 2u);

    provider.Disconnect(&second, kSlot);
    EXPECT_EQ(source.unsubscribed[kSatellitesId], 1);
    source.Put(FiveInView());
    EXPECT_EQ(second.received.size(), 2u);

    // A receiver that went away without disconnecting does not hold the subscription.
    {
        SatelliteReceiver gone;
        provider.Connect(&gone, kSlot);
        EXPECT_EQ(source.subscribed[kSatellitesId], 2);
    }
    provider.Disconnect(&first, kSlot);
    EXPECT_EQ(source.unsubscribed[kSatellitesId], 2);
    EXPECT_EQ(provider.ReceiverCount(), 0);
}

TEST_F(SatelliteProviderTest, ARecordOfFiveInViewArrivesFlattenedWithAllFourteenDetails)
{
    SatelliteDataProvider provider;
    SatelliteReceiver receiver;
    provider.Connect(&receiver, kSlot);
    receiver.received.clear();

    // The provider's copy keeps details past the count from an earlier record.
    cvnSatelliteInfo_t earlier = FiveInView();
    earlier.inViewCount = 7;
    earlier.details[6].number = 99;
    source.Put(earlier);
    source.Put(FiveInView());
    ASSERT_EQ(receiver.received.size(), 2u);

    const cvnSatellites& flat = receiver.received.back();
    EXPECT_EQ(flat.listLength, 3);
    EXPECT_EQ(flat.satCount, 5);
    const cvnSatelliteInfo_t expected = FiveInView();
    for (int i = 0; i < cvnSatellites::kMaxSatellites; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(flat.list[i], expected.usedList[i]);
        EXPECT_EQ(flat.present[i], expected.inViewList[i]);
        if (i < 5) {
            EXPECT_EQ(flat.sats[i].prn, expected.details[i].number);
            EXPECT_EQ(flat.sats[i].azimuth, expected.details[i].azimuth);
            EXPECT_EQ(flat.sats[i].elevation, expected.details[i].elevation);
            EXPECT_EQ(flat.sats[i].snr, expected.details[i].signal);
            EXPECT_EQ(flat.sats[i].used, expected.details[i].used);
        } else if (i != 6) {
            EXPECT_EQ(flat.sats[i].prn, 0);
            EXPECT_EQ(flat.sats[i].snr, 0);
        }
    }
    EXPECT_EQ(flat.sats[6].prn, 99);  // old, and not in the in-view list
    EXPECT_EQ(flat.present[6], 0);
}

TEST(SatelliteProviderMetaObject, TheScreenConnectsToTheSignalByItsSignature)
{
    const QMetaObject& meta = SatelliteDataProvider::staticMetaObject;
    EXPECT_GE(meta.indexOfSignal("satelliteDataSig(cvnSatellites)"), meta.methodOffset());
    EXPECT_GE(meta.indexOfSlot("OnDataArrived(int,int)"), meta.methodOffset());
}

std::vector<uint8_t> ByteForm(cvnCDataItem<cvnSatelliteInfo_t>& item)
{
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    uint16_t tag = 0;
    EXPECT_EQ(item.ToBytes(bytes, length, tag), 0);
    std::vector<uint8_t> copy(bytes, bytes + length);
    delete[] bytes;
    return copy;
}

// The item's byte form carries what the counts say; counts above 14 are refused when read and
// leave the value as it was.
TEST(SatelliteItem, ByteFormFollowsTheCountsAndRefusesMoreThanFourteen)
{
    cvnCDataItem<cvnSatelliteInfo_t> item(kSatellitesId, true);
    EXPECT_EQ(ByteForm(item), (std::vector<uint8_t>{0, 0}));

    item.SetRecord(FiveInView());
    const std::vector<uint8_t> five = ByteForm(item);
    EXPECT_EQ(five.size(), 2u + 3u + 5u + 5u * cvnSatelliteEntry_t::kByteFormSize);

    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{15, 0}, std::vector<uint8_t>{0, 15}, std::vector<uint8_t>(2 + 2 * 20 + 20 * 7, 20)}) {
        EXPECT_EQ(item.SetFromBytes(kSatellitesId, bytes.data(), static_cast<uint32_t>(bytes.size()), 0), -1);
        EXPECT_EQ(ByteForm(item), five);
    }
    std::vector<uint8_t> zero{0, 0};
    EXPECT_EQ(item.SetFromBytes(kSatellitesId, zero.data(), 2, 0), 0);
    EXPECT_EQ(item.Record().inViewCount, 0);
}

using providertest::GpsdSky;
using providertest::ReadWholeFile;
using providertest::SkyOf;
using providertest::SkySatellite;

std::string LogPath(const std::string& name)
{
    return std::string(CVN_SATELLITE_LOGS) + "/" + name;
}

class SatellitesFromTheReceiver : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ASSERT_TRUE(receiver.Ready());
        cvnHost::SetSerialDevice(u"COM1:", receiver.DevicePath());
    }
    void TearDown() override
    {
        BusManager().Shutdown();
        cvnHost::SetSerialDevice(u"COM1:", "");
        DeviceRootTest::TearDown();
    }
    cvntest::FakeReceiver receiver;
};

// Every epoch of the receiver log that the positioning component reads reaches the screen's
// slot as gpsd read its satellites from the same sentences.
TEST_F(SatellitesFromTheReceiver, TheScreenGetsTheSatellitesGpsdReadsFromTheLog)
{
    const std::vector<std::vector<SkySatellite>> reference = GpsdSky(LogPath("receiver.ref"));
    ASSERT_GE(reference.size(), 20u);
    const std::string log = ReadWholeFile(LogPath("receiver.nmea"));

    WriteHost("App/Tesca.ini", "[LDP]\nGpsNoActivityTimeout=2000\n");
    cvnCLDP_COM positioning(u"\\App\\Tesca.ini", 2);
    ASSERT_EQ(cvnCManager::RegisterComponent(cvnCLDP_COM::kComponentId, &positioning, &KeepComponent), 0);
    ASSERT_EQ(positioning.Init(), 0);
    {
        SatelliteDataProvider provider;
        SatelliteReceiver screen;
        provider.Connect(&screen, kSlot);
        screen.received.clear();

        // One epoch at a time: each publication is read before the next one replaces it.
        size_t missed = 0;
        ASSERT_TRUE(providertest::PlayByEpoch(
            receiver, log, [&](size_t played) { return ProcessUntil([&] { return screen.received.size() >= played; }); },
            &missed))
            << missed;
        provider.Disconnect(&screen, kSlot);

        ASSERT_EQ(screen.received.size(), reference.size());
        for (size_t i = 0; i < reference.size(); ++i) {
            SCOPED_TRACE(i);
            const cvnSatellites& flat = screen.received[i];
            for (int k = 0; k < flat.satCount && k < cvnSatellites::kMaxSatellites; ++k)
                EXPECT_EQ(flat.present[k], flat.sats[k].prn);
            EXPECT_EQ(SkyOf(flat), reference[i]);
        }
    }
    positioning.Uninit();
}

}  // namespace satellitestest

#include "SatelliteDataProviderTest.moc"
