// The fix alarm end to end: a receiver on a pseudo-terminal plays an NMEA log with a gap in
// its fix, the positioning component publishes the positions, and the alarms component, with
// the real fix checker installed, publishes "acquired" and then "lost".
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "CGpsFixAlarm.h"
#include "cvnAlarmsComponent.h"
#include "cvnBCLDP.h"
#include "cvnCLDP_COM.h"
#include "cvnCManager.h"
#include "cvnDataIDs.h"
#include "cvnFakeReceiver.h"
#include "cvnHost.h"
#include "cvnHostSerial.h"
#include "cvnPositioningTestSupport.h"
#include "testing/cvnHostTestRoot.h"

namespace {

using cvntest::Eventually;
using cvntest::KeepComponent;
using cvntest::Sentence;
using cvntest::TestManager;

// Answers subscriptions to whatever it is asked for: the saved settings, which keep their
// constructed values here.
class Settings : public cvnBCComponent {};

class FixListener : public cvnBCComponent {
public:
    ~FixListener() override { UnsubscribeAll(); }
    cvnDataCallback GetCallback(uint32_t dataId) override
    {
        return dataId == cvnBCLDP::kPvt ? &FixListener::OnPosition : &FixListener::OnData;
    }
    std::vector<int32_t> States()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_states;
    }
    int Positions() const { return m_positions.load(); }

private:
    static int OnPosition(cvnBCComponent* consumer, cvnBCComponent*, uint32_t, cvnData*)
    {
        ++static_cast<FixListener*>(consumer)->m_positions;
        return 0;
    }
    static int OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t, cvnData* item)
    {
        auto* self = static_cast<FixListener*>(consumer);
        auto* fix = dynamic_cast<cvnGpsFixAlarmItem*>(item);
        if (fix == nullptr || fix->Lock() != 0) {
            return 0;
        }
        const int32_t state = fix->Record().state;
        fix->Unlock();
        // The value a new subscriber receives first holds no event.
        if (state != 0) {
            std::lock_guard<std::mutex> hold(self->m_lock);
            self->m_states.push_back(state);
        }
        return 0;
    }
    std::mutex m_lock;
    std::vector<int32_t> m_states;
    std::atomic<int> m_positions{0};
};

// One second of the log: with a fix, or with the receiver still searching.
std::string Epoch(int second, bool fix)
{
    char time[32];
    std::snprintf(time, sizeof time, "1020%02d.000", second);
    const std::string t = time;
    if (fix) {
        return Sentence("GPGGA," + t + ",4722.6152,N,00832.5017,E,1,06,0.9,400.0,M,47.0,M,,") + "\r\n" +
               Sentence("GPGSA,A,3,02,05,09,12,15,17,,,,,,,1.6,0.9,1.2") + "\r\n" +
               Sentence("GPRMC," + t + ",A,4722.6152,N,00832.5017,E,4.00,350.00,010524,,") + "\r\n";
    }
    return Sentence("GPGGA," + t + ",,,,,0,00,,,M,,M,,") + "\r\n" + Sentence("GPGSA,A,1,,,,,,,,,,,,,,,") + "\r\n" +
           Sentence("GPRMC," + t + ",V,,,,,,,010524,,") + "\r\n";
}

class AlarmsEndToEnd : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ASSERT_TRUE(receiver.Ready());
        cvnHost::SetSerialDevice(u"COM1:", receiver.DevicePath());
        CreateGpsFixAlarm();
    }
    void TearDown() override
    {
        TestManager().Shutdown();
        DestroyGpsFixAlarm();
        cvnHost::SetSerialDevice(u"COM1:", "");
        DeviceRootTest::TearDown();
    }
    cvntest::FakeReceiver receiver;
};

TEST_F(AlarmsEndToEnd, AReplayedLogWithAFixGapPublishesAcquiredThenLost)
{
    Settings settings;
    ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_SETTINGS, &settings, &KeepComponent), 0);
    WriteHost("App/Tesca.ini", "[LDP]\nGpsNoActivityTimeout=2000\n");
    cvnCLDP_COM positioning(u"\\App\\Tesca.ini", 2);
    ASSERT_EQ(cvnCManager::RegisterComponent(cvnCLDP_COM::kComponentId, &positioning, &KeepComponent), 0);
    ASSERT_EQ(positioning.Init(), 0);
    cvnAlarmsComponent alarms;
    ASSERT_EQ(alarms.Init(), 0);
    FixListener listener;
    ASSERT_EQ(listener.Subscribe(&alarms, cvnAlarmsComponent::kGpsFixEvent, 100), 0);
    // The lost alarm after the second update without fix.
    GetGpsFixAlarm()->SetTimeout(1);

    ASSERT_EQ(listener.Subscribe(&positioning, cvnBCLDP::kPvt, 100), 0);
    const int before = listener.Positions();

    // Two seconds searching, four with a fix, then the fix gone; each second is played once
    // the one before was published, as a receiver paces them.
    for (int second = 0; second < 12; ++second) {
        receiver.Play(Epoch(second, second >= 2 && second < 6), static_cast<uint32_t>(second + 1), 40);
        ASSERT_TRUE(Eventually([&] { return listener.Positions() - before >= second; })) << second;
    }
    const bool both = Eventually([&] { return listener.States().size() >= 2; });
    positioning.Uninit();
    ASSERT_TRUE(both) << listener.States().size();
    EXPECT_EQ(listener.States(), (std::vector<int32_t>{GpsFixAlarm::kFixAcquired, GpsFixAlarm::kFixLost}));
}

}  // namespace
