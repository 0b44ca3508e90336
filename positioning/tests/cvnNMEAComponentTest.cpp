#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bvErrorLog.h"
#include "cvnCManager.h"
#include "cvnHostObject.h"
#include "testing/cvnHostTestRoot.h"
#include "testing/cvnHostThreadState.h"
#include "cvnNMEAComponent.h"
#include "cvnOSAbstraction.h"
#include "cvnPositioningTestSupport.h"

namespace {

using cvntest::Eventually;
using cvntest::TestManager;
using cvntest::KeepComponent;

// Stands in for positioning, the point-to-point guidance and the saved settings.
class Producer : public cvnBCComponent {
public:
    Producer() { SetItemsOnDemand(); }
    int OnItemStart(uint32_t dataId) override
    {
        if (dataId == cvnNMEAComponent::kDetailedPvt) {
            detailedTaken = true;
        }
        return 0;
    }
    int OnItemStop(uint32_t dataId) override
    {
        if (dataId == cvnNMEAComponent::kDetailedPvt) {
            detailedTaken = false;
        }
        return 0;
    }
    cvnData* GetDataObject(uint32_t dataId) override
    {
        switch (dataId) {
        case cvnNMEAComponent::kPvtSatellites: return &epoch;
        case cvnNMEAComponent::kGuidance: return &guidance;
        case cvnNMEAComponent::kGuidanceActive: return &active;
        case cvnNMEAComponent::kProtocolSetting: return &protocol;
        case cvnNMEAComponent::kDetailedPvt: return &detailed;
        default: return nullptr;
        }
    }
    void SetProtocol(int32_t value)
    {
        protocol.Record().SetInt(value);
        Publish(cvnNMEAComponent::kProtocolSetting);
    }
    cvnCDataItem<cvnPVTSatellitesData_t> epoch{cvnNMEAComponent::kPvtSatellites, true};
    cvnCDataItem<cvnDetailedPVTData_t> detailed{cvnNMEAComponent::kDetailedPvt, true};
    cvnCDataItem<cvnOffRoadGuidanceData_t> guidance{cvnNMEAComponent::kGuidance, true};
    cvnCDataItem<cvnIntValue_t> active{cvnNMEAComponent::kGuidanceActive, true};
    cvnCDataItem<cvnCSettingValue> protocol{cvnNMEAComponent::kProtocolSetting, true};
    std::atomic<bool> detailedTaken{false};
};

// The application's side: every sentence item as it is published, in order.
class Listener : public cvnBCComponent {
public:
    cvnDataCallback GetCallback(uint32_t) override { return &Listener::Take; }
    std::vector<std::pair<uint32_t, std::string>> Taken()
    {
        std::lock_guard<std::mutex> guard(lock);
        return taken;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return taken.size();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        taken.clear();
    }

private:
    static int Take(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
    {
        auto* self = static_cast<Listener*>(consumer);
        auto* sentence = dynamic_cast<cvnCDataItem<cvnNMEASentence_t>*>(item);
        if (sentence == nullptr || sentence->Lock() != 0) {
            return 0;
        }
        std::string text(sentence->Record().text, static_cast<size_t>(sentence->Record().length));
        sentence->Unlock();
        std::lock_guard<std::mutex> guard(self->lock);
        self->taken.emplace_back(dataId, text);
        return 0;
    }
    std::mutex lock;
    std::vector<std::pair<uint32_t, std::string>> taken;
};

std::vector<uint32_t> Ids(const std::vector<std::pair<uint32_t, std::string>>& taken)
{
    std::vector<uint32_t> ids;
    for (const auto& [id, text] : taken) {
        ids.push_back(id);
    }
    return ids;
}

class NmeaComponentTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (uint32_t prefix : {0x02000000u, 0x1C000000u, 0x1B000000u}) {
            ASSERT_EQ(cvnCManager::RegisterComponent(prefix, &producer, &KeepComponent), 0);
        }
        ASSERT_EQ(cvnCManager::RegisterComponent(cvnNMEAComponent::kComponentId, &nmea, &KeepComponent), 0);
        ASSERT_EQ(nmea.Init(), 0);
        EXPECT_EQ(nmea.Init(), -1);
        for (uint32_t id : {cvnNMEAComponent::kGll, cvnNMEAComponent::kGgaRmc, cvnNMEAComponent::kRmb,
                            cvnNMEAComponent::kGsa, cvnNMEAComponent::kGsv, cvnNMEAComponent::kBwc,
                            cvnNMEAComponent::kApa, cvnNMEAComponent::kApb, cvnNMEAComponent::kXte,
                            cvnNMEAComponent::kUnused}) {
            ASSERT_EQ(listener.Subscribe(&nmea, id, CVN_DEFAULT_PRIORITY), 0) << std::hex << id;
        }
        listener.Clear();
    }
    void TearDown() override { TestManager().Shutdown(); }

    void SetProtocol(int32_t value)
    {
        producer.SetProtocol(value);
        ASSERT_TRUE(Eventually([&] { return nmea.Protocol() == value; }));
    }
    void PublishEpoch(const char* dimension = "3D")
    {
        producer.epoch.Lock();
        cvnDetailedPVTData_t& d = producer.epoch.Record().detailed;
        std::memcpy(d.fixDimension, dimension, 3);
        d.pvt.position.latitude = 47.5;
        d.pvt.position.longitude = 8.25;
        d.pvt.position.status = 1;
        d.pvt.time.secondsOfWeek = 3600.5;
        d.satellitesUsed = 4;
        producer.epoch.Record().satellites.inViewCount = 2;
        producer.epoch.Record().satellites.details[0].number = 7;
        producer.epoch.Record().satellites.details[1].number = 9;
        producer.epoch.Unlock();
        producer.Publish(cvnNMEAComponent::kPvtSatellites);
    }
    void PublishGuidance()
    {
        producer.guidance.Lock();
        producer.guidance.Record().valid = 1;
        producer.guidance.Record().crossTrackError = 926;
        producer.guidance.Record().targetIndex = 0;
        producer.guidance.Unlock();
        producer.Publish(cvnNMEAComponent::kGuidance);
    }

    Producer producer;
    cvnNMEAComponent nmea;
    Listener listener;
};

TEST_F(NmeaComponentTest, NothingWithProtocolZero)
{
    PublishEpoch();
    PublishGuidance();
    // A later protocol change shows the worker took both and wrote nothing.
    SetProtocol(0);
    ASSERT_TRUE(cvnHostTesting::EventuallyOthersBlocked());  // the worker is done
    EXPECT_EQ(listener.Count(), 0u);
    auto* gll = static_cast<cvnCDataItem<cvnNMEASentence_t>*>(nmea.GetDataObject(cvnNMEAComponent::kGll));
    EXPECT_EQ(gll->Record().length, 0);
    EXPECT_EQ(nmea.GetDataObject(0x14000008), nullptr);
}

TEST_F(NmeaComponentTest, ProtocolsChooseTheItems)
{
    using N = cvnNMEAComponent;
    const struct {
        int protocol;
        std::vector<uint32_t> ids;
        std::vector<std::string> firsts;
    } cases[] = {
        {1, {N::kGll, N::kBwc, N::kApa}, {"$GPGLL", "$GPBWC", "$GPAPA,V"}},
        {2, {N::kGll, N::kBwc, N::kXte}, {"$GPGLL", "$GPBWC", "$GPXTE,V,V"}},
        {3, {N::kGll, N::kGgaRmc, N::kGsa, N::kGsv, N::kRmb, N::kApb}, {"$GPGLL", "$GPGGA", "$GPGSA", "$GPGSV", "$GPRMB,V", "$GPAPB,V"}},
        {5, {N::kGll, N::kGgaRmc, N::kGsa, N::kGsv, N::kRmb, N::kApb}, {"$GPGLL", "$GPGGA", "$GPGSA", "$GPGSV", "$GPRMB,V", "$GPAPB,V"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        SetProtocol(c.protocol);
        listener.Clear();
        PublishEpoch();
        ASSERT_TRUE(Eventually([&] { return listener.Count() >= c.ids.size(); }));
        const auto taken = listener.Taken();
        EXPECT_EQ(Ids(taken), c.ids);
        for (size_t i = 0; i < taken.size() && i < c.firsts.size(); ++i) {
            EXPECT_EQ(taken[i].second.rfind(c.firsts[i], 0), 0u) << taken[i].second;
        }
        if (c.protocol <= 2) {
            // GLL then VTG in one text; two minute decimals.
            EXPECT_NE(taken[0].second.find("4730.00,N,00815.00,E"), std::string::npos) << taken[0].second;
            EXPECT_NE(taken[0].second.find("\r\n$GPVTG"), std::string::npos);
        } else {
            EXPECT_NE(taken[0].second.find("4730.0000,N,00815.0000,E"), std::string::npos);
            EXPECT_NE(taken[1].second.find("\r\n$GPRMC"), std::string::npos);
            EXPECT_EQ(taken[3].second.find("$GPGSV,3,3"), taken[3].second.rfind("$GPGSV"));
        }
    }
}

TEST_F(NmeaComponentTest, GuidanceTakesOverTheNavigationItems)
{
    SetProtocol(2);
    producer.active.Lock();
    producer.active.Record().m_value = 1;
    producer.active.Unlock();
    producer.Publish(cvnNMEAComponent::kGuidanceActive);
    // The worker takes its events by number, not by arrival: each step waits for the last.
    ASSERT_TRUE(Eventually([&] { return nmea.GuidanceActive(); }));
    PublishEpoch();
    ASSERT_TRUE(Eventually([&] { return listener.Count() >= 1; }));
    ASSERT_TRUE(cvnHostTesting::EventuallyOthersBlocked());  // the worker is done
    EXPECT_EQ(Ids(listener.Taken()), std::vector<uint32_t>{cvnNMEAComponent::kGll});
    PublishGuidance();
    ASSERT_TRUE(Eventually([&] { return listener.Count() >= 3; }));
    const auto taken = listener.Taken();
    EXPECT_EQ(Ids(taken), (std::vector<uint32_t>{cvnNMEAComponent::kGll, cvnNMEAComponent::kBwc,
                                                 cvnNMEAComponent::kXte}));
    EXPECT_EQ(taken[2].second.rfind("$GPXTE,A,A,0.50,R,N*", 0), 0u) << taken[2].second;

    // After a fix without dimension, guidance writes nothing.
    listener.Clear();
    PublishEpoch("NA");
    ASSERT_TRUE(Eventually([&] { return listener.Count() >= 1; }));
    PublishGuidance();
    ASSERT_TRUE(cvnHostTesting::EventuallyOthersBlocked());  // the worker is done
    EXPECT_EQ(Ids(listener.Taken()), std::vector<uint32_t>{cvnNMEAComponent::kGll});
}

TEST_F(NmeaComponentTest, TheDetailedRecordIsTakenOnlyWhileSentencesAreTaken)
{
    EXPECT_TRUE(producer.detailedTaken);
    listener.UnsubscribeAll();
    EXPECT_FALSE(producer.detailedTaken);
    ASSERT_EQ(listener.Subscribe(&nmea, cvnNMEAComponent::kGsa, CVN_DEFAULT_PRIORITY), 0);
    EXPECT_TRUE(producer.detailedTaken);
}

// The component's own error log, read through the debug output it echoes to.
class NmeaComponentLogTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("Log"));
        bvErrorLog_ResetForTest();
        cvnHost::SetDebugSink([this](std::u16string_view line) {
            std::lock_guard<std::mutex> hold(logLock);
            log += cvnHost::ToUtf8(line);
        });
        ASSERT_EQ(bvErrorLog_Init("\\Log\\", 0), 0);
    }
    void TearDown() override
    {
        cvnHost::SetCloseFailureHook(nullptr);
        cvnHost::SetDebugSink(nullptr);
        bvErrorLog_ResetForTest();
        DeviceRootTest::TearDown();
    }
    std::string TakeLog()
    {
        std::lock_guard<std::mutex> hold(logLock);
        return std::exchange(log, std::string());
    }

    std::mutex logLock;
    std::string log;
};

// A worker whose thread handle cannot be closed is reported as the component goes, and the
// component is destroyed all the same.
TEST_F(NmeaComponentLogTest, AThreadHandleThatCannotBeClosedIsReported)
{
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "close refused" : "close succeeds");
        auto nmea = std::make_unique<cvnNMEAComponent>();
        ASSERT_EQ(nmea->Init(), 0);
        if (refused) {
            cvnHost::SetCloseFailureHook([](cvnHost::ObjectKind kind) { return kind == cvnHost::ObjectKind::Thread; });
        }
        nmea.reset();
        cvnHost::SetCloseFailureHook(nullptr);
        const std::string log = TakeLog();
        EXPECT_EQ(log.find("Failed to properly close NMEA Component thread") != std::string::npos, refused) << log;
        EXPECT_EQ(log.find("Private\\cvnNMEAComponent Ln:") != std::string::npos, refused) << log;
    }
}

TEST(NmeaSentenceRecord, ByteFormIsTheLengthThenTheText)
{
    cvnNMEASentence_t record;
    std::memcpy(record.text, "$GPXTE*00\r\n", 11);
    record.length = 11;
    cvnCSerialBuffer buffer;
    ASSERT_EQ(record.Serialize(buffer), 0);
    ASSERT_EQ(buffer.GetLength(), 2u + 256u);
    EXPECT_EQ(buffer.GetData()[0], 11);
    EXPECT_EQ(buffer.GetData()[2], '$');
    std::vector<uint8_t> bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    cvnNMEASentence_t back;
    cvnCSerialBuffer in;
    in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    ASSERT_EQ(back.DeSerialize(in), 0);
    EXPECT_EQ(back.length, 11);
    EXPECT_EQ(std::string(back.text, 11), "$GPXTE*00\r\n");
    bytes[0] = 0x01;
    bytes[1] = 0x01;  // 257
    cvnCSerialBuffer bad;
    bad.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    EXPECT_EQ(back.DeSerialize(bad), -1);
    EXPECT_EQ(back.length, 11);
}

}  // namespace
