// Where a new go-to starts, with main's installation and the program's own start-up over the
// demo device (positioning entered as the program enters it, at the saved position): its
// elevation is the one the altimeter source setting names, so the climb to the destination is
// counted from it; without the installation the default source answers again.
#include "CCurrentPositionProvider.h"
#include "DemoDeviceTest.h"
#include "IElevationSource.h"
#include "IRoute.h"
#include "MapServiceLinks.h"
#include "PointInfo.h"
#include "RouteObjects.h"
#include "RoutePositionInstallation.h"
#include "SettingsSchema.h"
#include "SystemManager.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCLDP_COM.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnDetailedPVTData.h"
#include "cvnSavedSettingsComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

namespace {

using RoutePositionStartup = DemoDeviceTest;

constexpr double kMapHeight = 640.0;
constexpr double kDestinationAltitude = 1000.0;

// Elevation data over the whole town at one height.
class FlatHeights final : public IElevationSource {
public:
    uint16_t GetLevelCount() override { return 1; }
    int GetLevelInfo(int32_t, CElevationLevelInfo*) override { return 0; }
    uint32_t GetElevations(const double*, int32_t count, int16_t* elevations) override
    {
        for (int32_t i = 0; i < count; ++i)
            elevations[i] = static_cast<int16_t>(kMapHeight);
        return kElevationsFilled;
    }
    double GetElevationValue(const double*) override { return kMapHeight; }
    IElevationProfile* CreateProfile() override { return nullptr; }
};

// The altitude of the fix positioning holds, as a subscriber is handed it.
double FixAltitude()
{
    struct Reader : cvnBCComponent {
        static int OnData(cvnBCComponent* self, cvnBCComponent*, uint32_t, cvnData* item)
        {
            auto* reader = static_cast<Reader*>(self);
            auto* fix = static_cast<cvnCDataItem<cvnDetailedPVTData_t>*>(item);
            const std::lock_guard<std::mutex> hold(reader->lock);
            reader->altitude = fix->Record().pvt.position.altitude;
            ++reader->deliveries;
            return 0;
        }
        cvnDataCallback GetCallback(uint32_t) override { return &Reader::OnData; }
        std::mutex lock;
        double altitude = 0.0;
        int deliveries = 0;
    } reader;
    cvnBCComponent* positioning = cvnCManager::GetComponent(CCurrentPositionProvider::kDetailedFixId);
    EXPECT_NE(positioning, nullptr);
    if (positioning == nullptr)
        return 0.0;
    EXPECT_EQ(reader.Subscribe(positioning, CCurrentPositionProvider::kDetailedFixId, CVN_DEFAULT_PRIORITY), 0);
    reader.Unsubscribe(positioning, CCurrentPositionProvider::kDetailedFixId);
    const std::lock_guard<std::mutex> hold(reader.lock);
    EXPECT_GE(reader.deliveries, 1) << "the fix arrives at once";
    return reader.altitude;
}

void SetAltimeterSource(int source)
{
    const uint32_t id = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ALTIMETER_SOURCE);
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(id, cvnCSettingValue(source)), 0);
}

// A new go-to to a destination at kDestinationAltitude, not started: its start position.
RouteManager::RoutePosition NewGotoStart(double& climb)
{
    const std::unique_ptr<RouteManager::IGotoRoute> route(RouteObjects::CreateGotoRoute());
    EXPECT_NE(route, nullptr);
    if (route == nullptr)
        return {};
    const RouteManager::RoutePosition start = route->GetStartPosition();
    PointInfo destination;
    destination.latitude = start.latitude + 0.001;
    destination.longitude = start.longitude;
    destination.altitude = kDestinationAltitude;
    EXPECT_TRUE(route->SetDestination(destination));
    climb = route->GetElevationChange();
    return start;
}

TEST_F(RoutePositionStartup, ANewGotoClimbsFromTheElevationOfTheAltimeterSource)
{
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteDemoSettings(root_, error, false)) << error;
    ASSERT_EQ(cvnCLDP_COM::RegisterInManager(u"\\HDD\\APP\\Tesca.ini"), 0);
    auto system = std::make_unique<SystemManager>();
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    // As main installs it with the route manager.
    auto installation = std::make_unique<RoutePositionInstallation>();

    const double gps = FixAltitude();
    ASSERT_NE(gps, kMapHeight) << "the cases below could not tell the sources apart";
    const ElevationSourceMaker maps = GetElevationSourceMaker();
    const ElevationSourceMaker flat = [] { return std::make_unique<FlatHeights>(); };
    const struct {
        const char* what;
        int source;
        bool elevationData;
        double expected;
    } cases[] = {
        {"Map, over the maps' elevation data", 1, true, kMapHeight},
        // The town's map has none: the fix's altitude stands in.
        {"Map, without elevation data", 1, false, gps},
        {"GPS, over elevation data", 0, true, gps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetElevationSourceMaker(c.elevationData ? flat : maps);
        ASSERT_NO_FATAL_FAILURE(SetAltimeterSource(c.source));
        double climb = 0.0;
        const RouteManager::RoutePosition start = NewGotoStart(climb);
        ASSERT_TRUE(start.IsSet()) << "positioning holds the saved position";
        EXPECT_DOUBLE_EQ(start.elevation, c.expected);
        EXPECT_DOUBLE_EQ(climb, kDestinationAltitude - c.expected);
    }

    // Taken back, the main position item's altitude answers, whatever the source says.
    SetElevationSourceMaker(flat);
    ASSERT_NO_FATAL_FAILURE(SetAltimeterSource(1));
    installation.reset();
    double climb = 0.0;
    EXPECT_DOUBLE_EQ(NewGotoStart(climb).elevation, gps);
    SetElevationSourceMaker(maps);
    system.reset();
}

}  // namespace
