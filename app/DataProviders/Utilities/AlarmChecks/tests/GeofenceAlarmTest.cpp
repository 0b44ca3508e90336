// The geofence alarm over a map view of rectangular areas: the search finds the areas of the
// chosen types on the chosen layers, the border crossings come at once or after the new side
// held, an approach warns once, and the search reaches its distance at every latitude.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CGeofenceAlarm.h"
#include "GeofenceTestView.h"
#include "cvnPVTData.h"

namespace {

using geofencetest::Area;
using geofencetest::kMetresPerDegree;
using geofencetest::Layer;
using geofencetest::TestView;
using geofencetest::ViewLog;

constexpr int16_t kLake = 100;
constexpr int16_t kPark = 200;

class GeofenceChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGeofenceMapViewOpener([this](CMapHandle* handle, const GeofenceViewParams& params) {
            EXPECT_EQ(handle, Handle());
            EXPECT_STREQ(params.clientName, "Geofencing");
            EXPECT_EQ(params.flags, 1);
            EXPECT_EQ(params.first, 62.0);
            return std::make_unique<TestView>(layers, log);
        });
    }
    void TearDown() override { SetGeofenceMapViewOpener(nullptr); }

    static CMapHandle* Handle()
    {
        static int token = 0;
        return reinterpret_cast<CMapHandle*>(&token);
    }

    // A square of the size in metres whose west border lies east metres east of the origin.
    Area Square(uint32_t id, int16_t type, double east, double size, const char16_t* name = u"")
    {
        const double scale = kMetresPerDegree * std::cos(latitude0 * std::numbers::pi / 180.0);
        Area area;
        area.feature.id[0] = id;
        area.feature.id[2] = 0xABCD;
        area.feature.reference[0] = id + 1000;
        area.feature.typeCode = type;
        area.west = longitude0 + east / scale;
        area.east = longitude0 + (east + size) / scale;
        area.south = latitude0 - size / 2.0 / kMetresPerDegree;
        area.north = latitude0 + size / 2.0 / kMetresPerDegree;
        area.name = name;
        return area;
    }

    // The position east metres east of the origin, moving at the speed.
    cvnPVTData_t At(double east, float speed = 1.0f, double north = 0.0) const
    {
        cvnPVTData_t p;
        p.fixType = 0;
        p.speed = speed;
        p.position.latitude = latitude0 + north / kMetresPerDegree;
        p.position.longitude =
            longitude0 + east / (kMetresPerDegree * std::cos(latitude0 * std::numbers::pi / 180.0));
        return p;
    }

    void Start(const char16_t* settings)
    {
        alarm.SetSettings(settings);
        alarm.SetDbHandle(Handle());
    }

    // Checks at the east offsets, each reached at the speed of its distance from the one
    // before; the events as '.' (none) or their types, one character per check.
    std::string Walk(const std::vector<double>& easts)
    {
        std::string out;
        for (const double east : easts) {
            const float speed = static_cast<float>(std::max(std::fabs(east - last), 1.0));
            last = east;
            const int result = alarm.Check(At(east, speed), events);
            EXPECT_EQ(result == CGeofenceAlarm::kEvents, !events.empty());
            std::string here;
            for (const cvnAlarmEvent_t& event : events) {
                here += static_cast<char>('0' + event.type);
            }
            out += here.empty() ? "." : here;
        }
        return out;
    }

    double latitude0 = 47.0;
    double longitude0 = 8.0;
    double last = 0.0;
    std::vector<Layer> layers;
    ViewLog log;
    CGeofenceAlarm alarm;
    std::vector<cvnAlarmEvent_t> events;
};

TEST_F(GeofenceChecks, SixMetresAcrossTheBorderCrossesAtOnceCloserAfterTheSideHeld)
{
    layers.push_back(Layer{});
    layers[0].typeCodes = {kLake};
    layers[0].areas = {Square(7, kLake, 0.0, 200.0, u"Greifensee")};
    Start(u"1|1,100,1,0,0");
    // 6 m and a millimetre, for the rounding through degrees.
    const double six = 6.001;
    last = -50.0;
    EXPECT_EQ(Walk({-50.0, six}), ".4");
    ASSERT_EQ(events.size(), 1u);
    const cvnAlarmEvent_t& in = events[0];
    EXPECT_EQ(in.featureId[0], 7);
    EXPECT_EQ(in.featureId[2], 0xABCD);
    EXPECT_EQ(in.hitTest[0], 7);
    EXPECT_EQ(in.hitTest[1], 7);
    EXPECT_EQ(std::u16string(in.name), u"Greifensee");
    EXPECT_EQ(in.distance, 6);
    EXPECT_EQ(in.count, 1);
    EXPECT_EQ(in.inside, 1);
    EXPECT_EQ(Walk({-six}), "4");
    EXPECT_EQ(events[0].inside, 0);

    // Three metres in: the sixth check on the new side confirms it.
    EXPECT_EQ(Walk({-50.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0}), "......4.");
    EXPECT_EQ(events.size(), 0u);

    // Out and in again before that: dropped once the old side held six more times, so that
    // going out once more needs six checks of its own.
    EXPECT_EQ(Walk({50.0, -3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0}), ".........");
    EXPECT_EQ(Walk({-3.0, -3.0, -3.0, -3.0, -3.0, -3.0}), ".....4");
    EXPECT_EQ(events[0].inside, 0);
}

TEST_F(GeofenceChecks, ApproachWarnsOnceAndNotAfterACrossing)
{
    layers.push_back(Layer{});
    layers[0].typeCodes = {kPark, kLake};
    layers[0].areas = {Square(1, kLake, 0.0, 200.0), Square(2, kLake, 400.0, 50.0)};
    Start(u"0|1,100,1,1,100");
    last = -300.0;
    std::vector<double> path;
    for (double east = -300.0; east <= -40.0; east += 20.0) {
        path.push_back(east);
    }
    // Warned at 100 m, once; the unnamed area under its stand-in name.
    const std::string approach = Walk(path);
    EXPECT_EQ(approach, std::string(10, '.') + "2" + std::string(3, '.'));
    EXPECT_EQ(Walk({-40.0, -40.0}), "..");
    EXPECT_EQ(Walk({10.0}), "4");
    EXPECT_EQ(std::u16string(events[0].name), u"Unnamed");
    // Out and back: crossings, never an approach again.
    EXPECT_EQ(Walk({-150.0, -90.0, -20.0, 10.0}), "4..4");
    // The second area, 400 m east: its own approach once the walk comes within 100 m.
    EXPECT_EQ(Walk({150.0, 250.0, 310.0}), ".42");
    EXPECT_EQ(events[0].featureId[0], 2);
    EXPECT_EQ(events[0].inside, 0);
}

TEST_F(GeofenceChecks, AtSpeedZeroNothingEvenInsideAnArea)
{
    layers.push_back(Layer{});
    layers[0].typeCodes = {kLake};
    layers[0].areas = {Square(1, kLake, -100.0, 200.0)};
    Start(u"1|1,100,1,1,100");
    alarm.SetWarningEnabled(true);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(alarm.Check(At(0.0, 0.0f), events), 0) << i;
        EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(log.searches, 0);
    EXPECT_EQ(log.hitTests, 0);
}

TEST_F(GeofenceChecks, OnlyAreaLayersWithAChosenTypeAndWithDetailMapsOnlyNoBaseMap)
{
    const int32_t kBase = 1;
    layers.resize(5);
    layers[0].typeCodes = {kLake};                 // detail areas
    layers[1].typeCodes = {kLake};                 // base-map areas
    layers[1].level = kBase;
    layers[2].typeCodes = {kLake};                 // lines
    layers[2].kind = 2;
    layers[3].typeCodes = {kPark};                 // a type that is off
    layers[4].typeCodes = {kPark, kLake};
    layers[0].areas = {Square(10, kLake, 50.0, 100.0)};
    layers[1].areas = {Square(11, kLake, 60.0, 100.0)};
    layers[3].areas = {Square(13, kPark, 70.0, 100.0)};
    layers[4].areas = {Square(14, kPark, 80.0, 100.0), Square(15, kLake, 90.0, 100.0)};
    Start(u"2|1,100,1,0,0|2,200,0,0,0");
    EXPECT_EQ(alarm.SearchedLayers(), (std::vector<uint16_t>{0, 4}));
    alarm.SetWarningEnabled(true);
    ASSERT_EQ(alarm.Check(At(0.0), events), CGeofenceAlarm::kEvents);
    std::vector<uint32_t> found;
    for (const CGeofenceArea& area : alarm.Areas()) {
        found.push_back(area.feature.id[0]);
    }
    EXPECT_EQ(found, (std::vector<uint32_t>{10, 15}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, CGeofenceAlarm::kAreasNearby);
    EXPECT_EQ(events[0].count, 2);
    EXPECT_EQ(events[0].distance, 1000);
    EXPECT_EQ(events[0].name[0], 0);

    alarm.SetDetailMapOnly(false);
    EXPECT_EQ(alarm.SearchedLayers(), (std::vector<uint16_t>{0, 1, 4}));
    alarm.Reset(At(0.0));
    alarm.Check(At(0.0), events);
    EXPECT_EQ(alarm.Areas().size(), 3u);

    // Without a map handle the next search finds nothing.
    alarm.SetDbHandle(nullptr);
    EXPECT_TRUE(alarm.SearchedLayers().empty());
    alarm.Check(At(0.0), events);
    EXPECT_TRUE(alarm.Areas().empty());
}

TEST_F(GeofenceChecks, AnAreaNineHundredMetresEastAtSixtyNorthIsFound)
{
    latitude0 = 60.0;
    layers.push_back(Layer{});
    layers[0].typeCodes = {kLake};
    layers[0].areas = {Square(3, kLake, 900.0, 50.0)};
    Start(u"1|1,100,1,1,50");
    alarm.SetWarningEnabled(true);
    ASSERT_EQ(alarm.Check(At(0.0), events), CGeofenceAlarm::kEvents);
    ASSERT_EQ(alarm.Areas().size(), 1u);
    EXPECT_EQ(events.back().type, CGeofenceAlarm::kAreasNearby);
    EXPECT_EQ(events.back().count, 1);
    // The query reached 1000 m in both directions: 1000 m of longitude and of latitude.
    const double scale = kMetresPerDegree * std::cos(latitude0 * std::numbers::pi / 180.0);
    EXPECT_NEAR((log.xMax - log.xMin) / 2.0 * scale, 1000.0, 1.0);
    EXPECT_NEAR((log.yMax - log.yMin) / 2.0 * kMetresPerDegree, 1000.0, 1.0);

    // The scan rectangle keeps 950 m (1000 less the 50 m warning) in every direction.
    const int searches = log.searches;
    alarm.Check(At(900.0, 900.0f), events);
    alarm.Check(At(0.0, 900.0f, 900.0), events);
    EXPECT_EQ(log.searches, searches);
    alarm.Check(At(1000.0, 1000.0f), events);
    EXPECT_EQ(log.searches, searches + 1);
}

TEST_F(GeofenceChecks, AnAreaOutOfReachIsNotTestedUntilFourPositionsWithoutFix)
{
    layers.push_back(Layer{});
    layers[0].typeCodes = {kLake};
    layers[0].areas = {Square(1, kLake, 500.0, 100.0)};
    Start(u"1|1,100,1,0,0");
    alarm.Check(At(0.0), events);
    ASSERT_EQ(log.hitTests, 1);
    // 494 m to go before the border distance: a few metres on, nothing is tested.
    alarm.Check(At(1.0), events);
    EXPECT_EQ(log.hitTests, 1);
    cvnPVTData_t lost = At(1.0);
    lost.fixType = cvnPVTData_t::kNoFix;
    for (int i = 0; i < 2; ++i) {
        alarm.Check(lost, events);
    }
    alarm.Check(At(2.0), events);
    EXPECT_EQ(log.hitTests, 1);
    // Four without fix: the position may have gone anywhere, so the next fix tests again.
    for (int i = 0; i < 4; ++i) {
        alarm.Check(lost, events);
    }
    alarm.Check(At(3.0), events);
    EXPECT_EQ(log.hitTests, 2);
    // So does a reset, with a new search.
    const int searches = log.searches;
    alarm.Reset(At(3.0));
    alarm.Check(At(4.0), events);
    EXPECT_EQ(log.hitTests, 3);
    EXPECT_EQ(log.searches, searches + 1);
}

TEST_F(GeofenceChecks, SettingsTextRecordsAndWhatTheyTurnOn)
{
    alarm.SetSettings(u"7|1,100,1,0,30|2,-5,0,1,250|3, 200 ,1,0,9|4,300,0,0,999");
    const std::vector<GeofenceAreaSetting>& s = alarm.Settings();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].typeCode, 100);
    EXPECT_TRUE(s[0].alarmOn);
    EXPECT_FALSE(s[0].warningOn);
    EXPECT_EQ(s[0].warningDistance, 30.0);
    EXPECT_EQ(s[1].typeCode, -5);
    EXPECT_TRUE(s[1].warningOn);
    EXPECT_EQ(s[1].warningDistance, 250.0);
    // A blank after a number ends the record's numbers.
    EXPECT_EQ(s[2].typeCode, 200);
    EXPECT_FALSE(s[2].alarmOn);
    EXPECT_EQ(s[2].warningDistance, 0.0);
    EXPECT_TRUE(alarm.AnyAreaOn());
    // Only distances of areas with warning on count.
    EXPECT_EQ(alarm.MaxWarningDistance(), 250.0);

    // A leading number and no record: nothing on, and no check runs unless warnings are on.
    layers.push_back(Layer{});
    layers[0].typeCodes = {kLake};
    layers[0].areas = {Square(1, kLake, 0.0, 100.0)};
    Start(u"12");
    EXPECT_TRUE(alarm.Settings().empty());
    EXPECT_FALSE(alarm.AnyAreaOn());
    EXPECT_EQ(alarm.Check(At(0.0), events), 0);
    EXPECT_EQ(log.searches, 0);
    EXPECT_EQ(alarm.SearchCount(), 0u);
    alarm.SetWarningEnabled(true);
    alarm.Check(At(0.0), events);
    EXPECT_EQ(alarm.SearchCount(), 1u);
    EXPECT_TRUE(alarm.Areas().empty());

    // The areas of a cleared list go at the next check.
    alarm.SetSettings(u"1|1,100,1,0,0");
    alarm.Check(At(0.0), events);
    EXPECT_EQ(alarm.Areas().size(), 1u);
    alarm.SetSettings(u"");
    alarm.Check(At(0.0), events);
    EXPECT_TRUE(alarm.Areas().empty());
}

}  // namespace
