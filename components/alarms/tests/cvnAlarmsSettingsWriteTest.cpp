// What the worker writes back to the saved settings, with the real saved-settings component:
// its writes come back to the alarms component like any other setting change.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "cvnAlarmsComponent.h"
#include "cvnAlarmsTestSupport.h"
#include "cvnSavedSettingsComponent.h"
#include "testing/cvnHostTestRoot.h"

namespace {

using namespace alarmstest;

constexpr uint32_t kPositionId = 0x02000003;
constexpr uint32_t kDayNight = 0x1B000536;
constexpr uint32_t kAnchorEnabled = 0x1B000537;
constexpr uint32_t kAnchorStarted = 0x1B000538;
constexpr uint32_t kAnchorDistance = 0x1B000539;
constexpr uint32_t kAnchorLatitude = 0x1B00053A;
constexpr uint32_t kAnchorLongitude = 0x1B00053B;

class AlarmsWithSavedSettings : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("App"));
        settings = cvnSavedSettingsComponent::Instance();
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(settings->SetSettingsPath("\\App\\settings.xml", nullptr, nullptr), 0);
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_POSITIONING, &positioning, &KeepComponent), 0);
        positioning.Add<cvnPVTData_t>(kPositionId);
        listener = std::make_unique<Listener>(written);
        listener->SubscribeTo(settings, {kDayNight, kAnchorEnabled, kAnchorStarted, kAnchorDistance, kAnchorLatitude,
                                         kAnchorLongitude});
    }
    void TearDown() override
    {
        listener.reset();
        alarms.reset();
        TestManager().Shutdown();  // disposes of the saved-settings component too
        logic.Install(0);
        DeviceRootTest::TearDown();
    }

    // Stores a setting before the component starts, once its publication is through.
    void Preset(uint32_t id, const cvnCSettingValue& value)
    {
        ASSERT_EQ(settings->SetValue(id, value), 0);
        const std::string line = Hex(id) + " " + std::to_string(value.GetInt());
        ASSERT_TRUE(Eventually([&] { return written.Count(line) == 1; })) << line;
        written.Take();
    }
    // Creates the component and waits for the call its last setting makes (none: no wait; the
    // settings are queued before any position anyway). The listener, subscribed at a lower
    // priority, hears the settings the worker writes after the component.
    void Start(unsigned installed, const std::string& lastSettingCall)
    {
        logic.Install(installed);
        alarms = std::make_unique<cvnAlarmsComponent>();
        ASSERT_EQ(alarms->Init(), 0);
        if (!lastSettingCall.empty()) {
            ASSERT_TRUE(Eventually([&] { return journal.Count(lastSettingCall) == 1; })) << lastSettingCall;
        }
        journal.Take();
    }
    // Sends the position and waits until its last check (the geofence's) ran.
    void Send(const cvnPVTData_t& position)
    {
        positioning.Set(kPositionId, position);
        ASSERT_TRUE(Eventually([&] { return journal.Count("fence.Check") == 1; }));
    }
    // A setting written after everything else: once it arrives, so has every earlier write.
    Lines WrittenUpTo(uint32_t marker, const cvnCSettingValue& value)
    {
        EXPECT_EQ(settings->SetValue(marker, value), 0);
        const std::string line = Hex(marker) + " " + std::to_string(value.GetInt());
        EXPECT_TRUE(Eventually([&] { return written.Count(line) == 1; }));
        return written.Take();
    }

    Journal journal;
    Journal subscriptions;
    Journal written;
    Logic logic{journal};
    cvnSavedSettingsComponent* settings = nullptr;
    FakeProducer positioning{"positioning", subscriptions};
    std::unique_ptr<cvnAlarmsComponent> alarms;
    std::unique_ptr<Listener> listener;
};

TEST_F(AlarmsWithSavedSettings, ArmingTheAnchorWritesStartedAndItsPosition)
{
    Preset(kAnchorEnabled, cvnCSettingValue(int32_t{1}));
    Preset(kAnchorStarted, cvnCSettingValue(int32_t{0}));
    Preset(kAnchorDistance, cvnCSettingValue(int32_t{100}));
    Start(Logic::kAnchor | Logic::kGeofence, "anchor.Start 0");

    Send(Position(47.0, 8.0, cvnPVTData_t::kNoFix));
    journal.Take();
    Send(Position(47.1, 8.2));
    ASSERT_TRUE(Eventually([&] { return journal.Count("anchor.Longitude 8.200000") == 2; }));
    // Its own writes come back as setting commands.
    EXPECT_EQ(journal.Take(), (Lines{"anchor.Latitude 47.100000", "anchor.Longitude 8.200000", "anchor.Start 1",
                                     "anchor.Check", "fence.Handle null", "fence.Check", "anchor.Start 1",
                                     "anchor.Latitude 47.100000", "anchor.Longitude 8.200000"}));
    Send(Position(47.1001, 8.2));  // armed: nothing more to write
    journal.Take();
    EXPECT_EQ(WrittenUpTo(kDayNight, cvnCSettingValue(int32_t{1})),
              (Lines{"1B000538 1", "1B00053A 47.100000", "1B00053B 8.200000", "1B000536 1"}));

    EXPECT_EQ(settings->GetValue(kAnchorStarted).GetInt(), 1);
    const struct {
        uint32_t id;
        double value;
    } stored[] = {{kAnchorLatitude, 47.1}, {kAnchorLongitude, 8.2}};
    for (const auto& s : stored) {
        const cvnCSettingValue value = settings->GetValue(s.id);
        EXPECT_EQ(value.GetKind(), cvnCSettingValue::kDouble) << Hex(s.id);
        EXPECT_DOUBLE_EQ(value.GetDouble(), s.value) << Hex(s.id);
    }
}

TEST_F(AlarmsWithSavedSettings, TheDayNightModeIsWrittenOnlyWhenItChanges)
{
    Preset(kDayNight, cvnCSettingValue(int32_t{1}));
    Preset(kAnchorStarted, cvnCSettingValue(int32_t{0}));
    Start(Logic::kSun | Logic::kGeofence, "");
    // The state each position finds, and the mode written for it. A state other than day
    // counts as night, and is written as such, so its echo leaves the mode where it is.
    const struct {
        std::optional<uint8_t> state;
        std::optional<int32_t> written;
    } steps[] = {
        {std::nullopt, std::nullopt}, {1, std::nullopt}, {0, 0}, {0, std::nullopt}, {1, 1},
        {2, 0},                       {2, std::nullopt}, {1, 1},
    };
    int step = 0;
    for (const auto& s : steps) {
        ++step;
        logic.sun.Script(s.state);
        Send(Position(45.0, 7.0));
        journal.Take();
        if (s.written) {
            // The component's echo is queued before the next position: it is delivered first.
            const std::string line = Hex(kDayNight) + " " + std::to_string(*s.written);
            ASSERT_TRUE(Eventually([&] { return written.Count(line) >= 1; })) << step;
            EXPECT_EQ(written.Take(), (Lines{line})) << step;
        }
    }
    EXPECT_EQ(logic.sun.Asked(), step);
    EXPECT_EQ(WrittenUpTo(kAnchorStarted, cvnCSettingValue(int32_t{1})), (Lines{"1B000538 1"}));
    EXPECT_EQ(settings->GetValue(kDayNight).GetInt(), 1);
}

}  // namespace
