#include "CCurrentPositionProvider.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "IElevationSource.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnCDataItem.h"
#include "cvnMagneticDeclination.h"

namespace {

using Provider = CCurrentPositionProvider;

constexpr int kNone = -1;  // no PositionAveraged for this step

// Elevations rising by one metre a sample; counts the samples asked for.
class RisingSource : public IElevationSource {
public:
    uint32_t GetElevations(const double*, int32_t count, int16_t* elevations) override
    {
        samples = count;
        for (int32_t i = 0; i < count; ++i) {
            elevations[i] = static_cast<int16_t>(100 + i);
        }
        return kElevationsFilled;
    }
    uint16_t GetLevelCount() override { return 0; }
    int GetLevelInfo(int32_t, CElevationLevelInfo*) override { return 0; }
    double GetElevationValue(const double*) override { return 0.0; }
    IElevationProfile* CreateProfile() override { return nullptr; }
    int32_t samples = 0;
};

class FakeRetriever : public CElevationRetriever {
public:
    FakeRetriever(double elevation, IElevationSource* source) : m_elevation(elevation), m_source(source) {}
    double GetElevation(double, double) override { return m_elevation; }
    IElevationSource* GetElevationSource() override { return m_source; }

private:
    double m_elevation;
    IElevationSource* m_source;
};

class CountingListener : public IMovingStateListener {
public:
    void OnMovingChanged() override { ++changes; }
    int changes = 0;
};

struct Harness {
    explicit Harness(double mapElevation = Provider::kNoElevation, IElevationSource* source = nullptr)
        : provider(&listener, [=] { return std::make_unique<FakeRetriever>(mapElevation, source); })
    {
        QObject::connect(&provider, &Provider::PositionAveraged,
                         [this](double lat, double lon, double elevation, float error, int status) {
                             statuses.push_back(status);
                             latitude = lat;
                             longitude = lon;
                             lastElevation = elevation;
                             horizontalError = error;
                         });
        QObject::connect(&provider, &Provider::PointInfoChanged, [this] { ++pointInfoChanges; });
    }

    // Delivers a fix the way the bus does: into the provider's item, then the arrival.
    void Fix(float speed, int32_t fixType = 0, double latitude = 47.5, double longitude = 8.25, double altitude = 410.0)
    {
        auto* item = dynamic_cast<cvnCDataItem<cvnDetailedPVTData_t>*>(provider.FindData(Provider::kDetailedFixId, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        cvnDetailedPVTData_t& fix = item->Record();
        fix.pvt.speed = speed;
        fix.pvt.fixType = fixType;
        fix.fixType = fixType;
        fix.pvt.position.latitude = latitude;
        fix.pvt.position.longitude = longitude;
        fix.pvt.position.altitude = altitude;
        fix.horizontalError = 3.5f;
        item->Unlock();
        provider.OnDataArrived(static_cast<int>(Provider::kDetailedFixId), 0);
    }
    void Setting(int key, int32_t value)
    {
        const uint32_t id = SettingsSchema::CurrentSettingId(key);
        auto* item = dynamic_cast<SettingItem*>(provider.FindData(id, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->Record().SetInt(value);
        item->Unlock();
        provider.OnDataArrived(static_cast<int>(id), 0);
    }
    void Barometric(double altitude)
    {
        auto* item = dynamic_cast<cvnCDataItem<cvnAltimeterData_t>*>(provider.FindData(Provider::kAltimeterId, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->Record().altitude = altitude;
        item->Unlock();
        provider.OnDataArrived(static_cast<int>(Provider::kAltimeterId), 0);
    }

    CountingListener listener;
    Provider provider;
    std::vector<int> statuses;
    double latitude = 0.0;
    double longitude = 0.0;
    double lastElevation = 0.0;
    float horizontalError = 0.0f;
    int pointInfoChanges = 0;
};

// One step of a stream: a fix at this speed (fix type 5 when noFix), or the 60-second end.
struct Step {
    float speed;
    int expected;  // status emitted, or kNone
    bool noFix = false;
    bool timeout = false;
};

std::vector<Step> Repeat(int count, Step step) { return std::vector<Step>(static_cast<size_t>(count), step); }
std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts)
{
    std::vector<Step> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(CurrentPositionProvider, AveragingFollowsTheFixStream)
{
    const Step still{0.0f, 1};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool averagingAfter;
    };
    const Case cases[] = {
        {"sixteen stationary fixes, then a seventeenth",
         Join({Repeat(15, still), {{0.0f, 0}, {0.0f, kNone}}}), false},
        {"0.1 m/s resets the count", Join({Repeat(3, still), {{0.1f, 3}}, Repeat(15, still), {{0.0f, 0}}}), false},
        {"no fix is not stationary", Join({{{0.0f, 3, true}}, Repeat(15, still), {{0.0f, 0}}}), false},
        {"1.0 m/s gives moving, an exact 0 ends it",
         Join({Repeat(2, still), {{1.0f, 2}, {0.0f, 1}}, Repeat(14, still), {{0.0f, 0}}}), false},
        {"0.5 m/s neither starts nor ends moving",
         {{0.5f, 3}, {1.0f, 2}, {0.5f, 2}, {0.446f, 3}, {0.0f, 1}}, true},
        {"the 60-second end is silent", Join({Repeat(2, still), {{0.0f, kNone, false, true}, {0.0f, kNone}}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.provider.StartAveraging();
        EXPECT_TRUE(h.provider.AveragingTimer().isActive());
        EXPECT_EQ(h.provider.AveragingTimer().interval(), Provider::kAveragingMs);
        std::vector<int> expected;
        for (const Step& step : c.steps) {
            if (step.timeout) {
                h.provider.OnTimer();
            } else {
                h.Fix(step.speed, step.noFix ? cvnPVTData_t::kNoFix : 0);
            }
            if (step.expected != kNone) {
                expected.push_back(step.expected);
            }
        }
        EXPECT_EQ(h.statuses, expected);
        EXPECT_EQ(h.provider.IsAveraging(), c.averagingAfter);
        EXPECT_EQ(h.provider.AveragingTimer().isActive(), c.averagingAfter);
    }
}

TEST(CurrentPositionProvider, ReportsTheAveragedFixAndTheMovingChanges)
{
    Harness h;
    h.Fix(2.0f);  // outside a run: moving starts, nothing averaged
    EXPECT_TRUE(h.statuses.empty());
    EXPECT_TRUE(h.provider.IsMoving());
    EXPECT_EQ(h.listener.changes, 1);
    EXPECT_EQ(h.pointInfoChanges, 1);
    h.Fix(0.5f);  // still moving: the position moved under the distances again
    EXPECT_TRUE(h.provider.IsMoving());
    EXPECT_EQ(h.listener.changes, 2);

    h.provider.StartAveraging();
    h.Fix(0.0f, 0, -12.5, 130.75, 55.0);
    EXPECT_FALSE(h.provider.IsMoving());
    EXPECT_EQ(h.listener.changes, 3);
    EXPECT_EQ(h.pointInfoChanges, 3);
    ASSERT_EQ(h.statuses, std::vector<int>{1});
    EXPECT_EQ(h.latitude, -12.5);
    EXPECT_EQ(h.longitude, 130.75);
    EXPECT_EQ(h.lastElevation, 55.0);
    EXPECT_EQ(h.horizontalError, 3.5f);

    // A restart during a run starts the count again.
    for (int i = 0; i < 10; ++i) {
        h.Fix(0.0f);
    }
    h.provider.StartAveraging();
    for (int i = 0; i < 15; ++i) {
        h.Fix(0.0f);
    }
    EXPECT_TRUE(h.provider.IsAveraging());
    h.Fix(0.0f);
    EXPECT_EQ(h.statuses.back(), 0);
    EXPECT_FALSE(h.provider.IsAveraging());
}

// The owners' distances and bearings to points follow the drive: every fix while moving is
// told, the one at which the device starts and the one at which it stops included; fixes while
// standing still are not.
TEST(CurrentPositionProvider, EveryFixWhileMovingIsTold)
{
    struct Case {
        const char* what;
        std::vector<float> speeds;
        int told;
    };
    const Case cases[] = {
        {"standing still", {0.0f, 0.3f, 0.5f, 0.0f}, 0},
        {"starting", {0.0f, 0.6f}, 1},
        {"driving", {12.0f, 12.0f, 11.5f, 12.0f, 12.0f}, 5},
        {"slowing within the band", {2.0f, 0.5f, 0.45f}, 3},
        {"stopping and standing", {12.0f, 12.0f, 0.2f, 0.0f, 0.0f}, 3},
        {"stop and go", {12.0f, 0.0f, 0.0f, 12.0f, 12.0f}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        double latitude = 47.5;
        for (float speed : c.speeds) {
            latitude += speed * 1e-5;
            h.Fix(speed, 0, latitude);
        }
        EXPECT_EQ(h.listener.changes, c.told);
        EXPECT_EQ(h.pointInfoChanges, c.told);
    }
}

TEST(CurrentPositionProvider, ElevationBySourceAndFallback)
{
    constexpr double kFix = 410.0;
    struct Case {
        bool bySource;
        int32_t source;
        double pointAltitude;
        double map;
        double barometric;
        double expected;
    };
    const double none = Provider::kNoElevation;
    const Case cases[] = {
        {false, 0, 12.0, 300.0, 200.0, 12.0},    // a valid altitude of its own
        {false, 0, none, 300.0, 200.0, 300.0},   // else the map, whatever the setting
        {false, 2, none, none, 200.0, none},     // no map: the point's own altitude
        {false, 0, -9998.99, none, 200.0, -9998.99},
        {true, 0, 12.0, 300.0, 200.0, kFix},     // GPS
        {true, 1, 12.0, 300.0, 200.0, 300.0},    // map
        {true, 1, 12.0, none, 200.0, kFix},      // map without data: the fix
        {true, 2, 12.0, 300.0, 200.0, 200.0},    // barometric
        {true, 2, 12.0, 300.0, DBL_MAX, kFix},   // barometric without a value: the fix
        {true, 7, 12.0, 300.0, 200.0, kFix},     // unknown source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bySource " << c.bySource << " source " << c.source << " point "
                                        << c.pointAltitude << " map " << c.map << " baro " << c.barometric);
        Harness h(c.map);
        h.Fix(0.0f, 0, 47.5, 8.25, kFix);
        h.Setting(SettingsSchema::Key::ALTIMETER_SOURCE, c.source);
        h.Barometric(c.barometric);
        EXPECT_EQ(h.provider.GetElevation(c.bySource, {8.0, 47.0, c.pointAltitude}), c.expected);
    }
}

double SphereDistance(double lat1, double lon1, double lat2, double lon2, double& bearing)
{
    constexpr double kRadius = 6366707.02;
    constexpr double kRad = std::numbers::pi / 180.0;
    const double p1 = lat1 * kRad, p2 = lat2 * kRad, dl = (lon2 - lon1) * kRad;
    const double a = std::pow(std::sin((p2 - p1) / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
    bearing = std::fmod(std::atan2(std::sin(dl) * std::cos(p2),
                                   std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl)) / kRad + 360.0,
                        360.0);
    return 2 * kRadius * std::asin(std::sqrt(a));
}

TEST(CurrentPositionProvider, PointRelationOnTheSphereAndToAMissingPoint)
{
    Harness h;
    struct Case {
        GeoPosition from, to;
    };
    const Case cases[] = {
        {{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}},
        {{10.0, 50.0, 0.0}, {12.0, 51.0, 0.0}},
        {{151.2, -33.9, 0.0}, {-0.1, 51.5, 0.0}},
        {{8.5, 47.3, 0.0}, {8.9, 47.1, 0.0}},
        {{-70.0, -10.0, 0.0}, {-70.0, 10.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.latitude << "," << c.from.longitude << " to " << c.to.latitude << ","
                                        << c.to.longitude);
        PointRelation relation;
        EXPECT_EQ(&h.provider.GetPointRelation(relation, c.from, c.to), &relation);
        double bearing = 0.0;
        const double distance = SphereDistance(c.from.latitude, c.from.longitude, c.to.latitude, c.to.longitude, bearing);
        EXPECT_NEAR(relation.distance, distance, 1.0);
        EXPECT_NEAR(relation.bearing, bearing, 1e-3);
        EXPECT_EQ(relation.declination, static_cast<double>(cvnMagneticDeclination(
                                            static_cast<float>(c.from.latitude), static_cast<float>(c.from.longitude), 2009.0f)));
        EXPECT_EQ(relation.position.longitude, c.from.longitude);
    }

    // The marker is far outside the micro-degree range: it must not be converted.
    const GeoPosition from{8.0, 47.0, 400.0};
    for (const GeoPosition& to : {GeoPosition{8.0, -2e20, 0.0}, GeoPosition{-2e20, 47.0, 0.0}}) {
        PointRelation relation;
        h.provider.GetPointRelation(relation, from, to);
        EXPECT_EQ(relation.distance, -2e20);
        EXPECT_EQ(relation.bearing, 0.001);
        EXPECT_EQ(relation.position.altitude, 400.0);
    }

    PointRelation relation;
    EXPECT_FALSE(h.provider.GetPointRelation(relation, from, from).magneticNorth);
    h.Setting(SettingsSchema::Key::NORTH_REFERENCE, 0);
    EXPECT_EQ(h.pointInfoChanges, 1);
    EXPECT_TRUE(h.provider.GetPointRelation(relation, from, from).magneticNorth);
    h.Fix(1.0f);
    EXPECT_TRUE(h.provider.GetPointRelation(relation, from, from).moving);
}

TEST(CurrentPositionProvider, GainAndLossAlongTheLine)
{
    RisingSource source;
    Harness h(0.0, &source);
    double ascent = 0.0;
    double descent = 1.0;
    h.provider.GetElevationGainLoss({8.0, 47.0, 0.0}, {8.0, 47.09, 0.0}, ascent, descent);  // about 10 km
    EXPECT_EQ(source.samples, 101);
    EXPECT_EQ(ascent, 100.0);
    EXPECT_EQ(descent, 0.0);
    h.provider.GetElevationGainLoss({8.0, 47.0, 0.0}, {8.0, 47.0, 0.0}, ascent, descent);
    EXPECT_EQ(source.samples, 2);
    EXPECT_EQ(ascent, 1.0);

    source.samples = 0;
    h.provider.GetElevationGainLoss({8.0, 47.0, 0.0}, {8.0, -2e20, 0.0}, ascent, descent);
    EXPECT_EQ(source.samples, 0);
    EXPECT_EQ(ascent, Provider::kNoElevation);
    EXPECT_EQ(descent, Provider::kNoElevation);

    Harness noMap;
    ascent = descent = 0.0;
    noMap.provider.GetElevationGainLoss({8.0, 47.0, 0.0}, {8.0, 47.09, 0.0}, ascent, descent);
    EXPECT_EQ(ascent, Provider::kNoElevation);
    EXPECT_EQ(descent, Provider::kNoElevation);
}

}  // namespace
