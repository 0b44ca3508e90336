// The provider's scale labels by unit and level, their translation, the tilt by level and the
// automatic zoom on a route, over the town map.
#include "MapViewProviderFixture.h"

#include "MapViewZoom.h"
#include "cvnCurrentManeuver.h"
#include "cvnDataIDs.h"
#include "cvnOffRoadGuidanceData.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

using namespace mapviewtest;
namespace K = SettingsSchema::Key;

// Brackets every text of the provider's context.
class Bracketing final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) != "CvnMapViewProvider")
            return QString();
        return QLatin1Char('<') + QString::fromLatin1(source) + QLatin1Char('>');
    }
};

TEST_F(MapViewProviderTest, TheScaleLabelFollowsTheUnitAndTheLevelAndItsTranslation)
{
    MapDrawEngine::minZoomLevel = 0;
    Make();
    struct Case {
        int units, level;
        const char* label;
    };
    const Case cases[] = {
        {1, 12, "1.0 mi"}, {5, 1, "1.7 ftm"}, {0, 11, "1.2 km"},  {3, 11, "0.6 nm"},
        {4, 9, "1/5 nm"},  {2, 5, "70 yd"},   {0, 27, "3200 km"}, {4, 27, "1730 nm"},
    };
    for (const Case& c : cases) {
        Setting(K::DISTANCE_UNITS, c.units);
        draw().SetZoomLevel(c.level);
        EXPECT_EQ(provider().GetScaleText(), QString::fromLatin1(c.label)) << c.units << " " << c.level;
    }
    // A unit outside the six tables (a damaged settings file) has no label at any level.
    for (int units : {6, -1, 1000}) {
        Setting(K::DISTANCE_UNITS, units);
        draw().SetZoomLevel(12);
        EXPECT_TRUE(provider().GetScaleText().isEmpty()) << "units " << units;
    }
    draw().SetZoomLevel(0);
    ASSERT_EQ(draw().GetZoomLevel(), 0);
    for (int units = 0; units < CvnMapViewProvider::kScaleLabelKinds; ++units) {
        Setting(K::DISTANCE_UNITS, units);
        EXPECT_TRUE(provider().GetScaleText().isEmpty()) << "level 0, units " << units;
    }

    Setting(K::DISTANCE_UNITS, 1);
    draw().SetZoomLevel(12);
    Bracketing translator;
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(provider().GetScaleText(), QStringLiteral("1.0 mi")) << "until the language changes";
    provider().OnLanguageChanged();
    EXPECT_EQ(provider().GetScaleText(), QStringLiteral("<1.0 mi>"));
    QCoreApplication::removeTranslator(&translator);
    provider().OnLanguageChanged();
    EXPECT_EQ(provider().GetScaleText(), QStringLiteral("1.0 mi"));
}

TEST_F(MapViewProviderTest, ThePerspectiveTiltsByLevel)
{
    Make();
    struct Case {
        int level;
        float factor;
    };
    const Case cases[] = {
        {4, static_cast<float>((90.0 - 15.0) * 0.017452006980802792)},
        {9, static_cast<float>((90.0 - 20.0) * 0.017452006980802792)},
        {13, static_cast<float>(0.8551483420593369)},
        {14, 0.0f},
        {27, 0.0f},
    };
    for (const Case& c : cases) {
        draw().SetZoomLevel(c.level);
        provider().ApplyLevelTilt();
        EXPECT_EQ(engine().TiltFactor(c.level), c.factor) << c.level;
    }
    // A new view mode sets the tilt of the level it shows.
    draw().SetZoomLevel(10);
    Setting(K::MAP_VIEW_MODE, 1);
    EXPECT_EQ(engine().TiltFactor(10), static_cast<float>((90.0 - 27.0) * 0.017452006980802792));
}

TEST_F(MapViewProviderTest, AutomaticZoomOnARouteFollowsTheDistanceAndComesBack)
{
    MapDrawEngine::minZoomLevel = 1;
    activeRoute = true;
    Make();
    Setting(K::MAP_ORIENTATION, 1);
    Setting(K::MAP_VIEW_MODE, 0);
    auto guidance = [this](uint32_t metres) {
        cvnOffRoadGuidanceData_t record;
        record.distanceToTarget = metres;
        Deliver(CVN_ID_P2P_GUIDANCE, record);
    };
    guidance(100);
    EXPECT_FALSE(provider().ZoomAnimator().IsActive()) << "automatic zoom is off";
    Setting(K::MAP_AUTO_ZOOM, 1);
    guidance(100);
    EXPECT_TRUE(provider().ZoomAnimator().IsActive());
    EXPECT_EQ(provider().ZoomAnimator().TargetLevel(), 6) << "75 m: the first level above is 91.44 m";

    // On a road route it only zooms in, and comes back to the level it left.
    Setting(K::ROUTING_METHOD, 1);
    draw().SetZoomLevel(10);
    auto maneuver = [this](int32_t metres) {
        cvnCurrentManeuver_t record;
        record.distance = metres;
        Deliver(0x03000009, record);
    };
    maneuver(200);  // 150 m: level 7
    EXPECT_EQ(provider().ZoomAnimator().TargetLevel(), 7);
    EXPECT_EQ(provider().ReturnZoomLevel(), 10);
    draw().SetZoomLevel(7);
    maneuver(5000);  // beyond the level left
    EXPECT_EQ(provider().ZoomAnimator().TargetLevel(), 10);
    EXPECT_EQ(provider().ReturnZoomLevel(), 0);

    // Nothing without a route or in pan mode.
    draw().SetZoomLevel(12);
    activeRoute = false;
    maneuver(200);
    EXPECT_EQ(provider().ReturnZoomLevel(), 0);
    activeRoute = true;
    provider().CenterOn(kLongitude + 0.01, kLatitude, 12.0);
    provider().update();
    ASSERT_TRUE(provider().IsPanMode());
    maneuver(200);
    EXPECT_EQ(provider().ReturnZoomLevel(), 0);
}

}  // namespace
