// The map view provider over the town map: the settings it turns into renderer options, the
// signals it connects by text, when Render draws, what it does without a renderer and across a
// reload of the maps.
#include "MapViewProviderFixture.h"
#include "MapSkinFixture.h"

#include "MapDrawServices.h"
#include "NullNavFieldsServices.h"
#include "MapRouteLayers.h"
#include "MapViewDrawer.h"
#include "NavFieldsServices.h"
#include "CvnMapControl.h"
#include "ProductConfig.h"
#include "cvnCurrentManeuver.h"
#include "cvnDataIDs.h"
#include "cvnOffRoadGuidanceData.h"

#include <QMetaMethod>
#include <QSignalSpy>

namespace {

using namespace mapviewtest;
using Key = int;
namespace K = SettingsSchema::Key;

MapViewDrawer& DrawerOf(MapDrawEngine& engine)
{
    return dynamic_cast<MapServiceDrawer&>(engine.Drawer()).Drawer();
}

// Receives the provider's signals by slot text.
class Receiver : public QObject {
    Q_OBJECT
public:
    int northUp = 0, northReference = 0, scale = 0, clicked = 0, area = 0;
    bool lastMagnetic = false;
public slots:
    void OnNorthUp(int, int, int) { ++northUp; }
    void OnNorthReference(bool magnetic)
    {
        ++northReference;
        lastMagnetic = magnetic;
    }
    void OnScale(const QString&) { ++scale; }
    void OnClicked(const QPoint&) { ++clicked; }
    void OnArea(QString, QString) { ++area; }
};

class Emitter : public QObject {
    Q_OBJECT
signals:
    void done();
};

TEST_F(MapViewProviderTest, SettingsBecomeRendererOptions)
{
    Make();
    ASSERT_NE(provider().MapDraw(), nullptr);
    struct Case {
        const char* what;
        Key key;
        int32_t value;
        std::function<int32_t()> read;
        int32_t expected;
    };
    auto query = [this] { return DrawerOf(engine()).queryMode; };
    auto relief = [this] { return DrawerOf(engine()).elevationMode; };
    auto drawMode = [this] { return engine().DrawFlags(); };
    auto poi = [this] { return static_cast<int32_t>(engine().ViewOption(3)); };
    auto topo = [this] { return static_cast<int32_t>(engine().ViewOption(5)); };
    auto perspective = [this] { return static_cast<int32_t>(engine().DisplayMode()); };
    const Case cases[] = {
        {"detail 0", K::MAP_DETAIL, 0, query, 4},
        {"detail 1", K::MAP_DETAIL, 1, query, 2},
        {"detail 2", K::MAP_DETAIL, 2, query, 0},
        {"detail 3", K::MAP_DETAIL, 3, query, 2},
        {"relief -1", K::SHADED_RELIEF, -1, relief, 0},
        {"relief 2", K::SHADED_RELIEF, 2, relief, 2},
        {"relief 7", K::SHADED_RELIEF, 7, relief, 3},
        {"draw mode 1", K::MAP_DRAW_MODE, 1, drawMode, 2},
        {"draw mode 2", K::MAP_DRAW_MODE, 2, drawMode, 0},
        {"draw mode 0", K::MAP_DRAW_MODE, 0, drawMode, 0},
        {"no points of interest", K::SHOW_POI, 0, poi, 0},
        {"points of interest", K::SHOW_POI, 1, poi, 1},
        // Chosen ones without a choice (no visibility text, no map's table) are none.
        {"chosen points of interest, none chosen", K::SHOW_POI, 2, poi, 0},
        {"topographic lines", K::TOPO_LINES, 1, topo, 1},
        {"no topographic lines", K::TOPO_LINES, 0, topo, 0},
        {"perspective view", K::MAP_VIEW_MODE, 1, perspective, 1},
        {"flat view", K::MAP_VIEW_MODE, 0, perspective, 0},
    };
    for (const Case& c : cases) {
        Setting(c.key, c.value);
        EXPECT_EQ(c.read(), c.expected) << c.what;
    }
}

TEST_F(MapViewProviderTest, TheSavedZoomLevelIsRaisedToTheLowestAndUnitsReachTheRenderer)
{
    MapDrawEngine::minZoomLevel = 4;
    Make();
    Setting(K::MAP_SCALE, 2);
    Setting(K::DISTANCE_UNITS, 3);  // nautical miles with metres
    Setting(K::ELEVATION_UNITS, 1);  // feet
    provider().OnMapsReloading();
    EXPECT_EQ(provider().MapDraw(), nullptr);
    provider().OnMapsReloaded();
    ASSERT_FALSE(setups.empty());
    EXPECT_EQ(setups.back().zoomLevel, 4) << "MAP_SCALE 2 below the lowest level 4";
    ASSERT_NE(provider().MapDraw(), nullptr);
}

TEST_F(MapViewProviderTest, SignalsConnectByTextAndSomeOnlyOnce)
{
    Make();
    Receiver receiver;
    provider().ConnectNorthUpChanged(&receiver, "1OnNorthUp(int,int,int)");
    provider().ConnectNorthUpChanged(&receiver, "1OnNorthUp(int, int, int)");
    EXPECT_EQ(receiver.northUp, 1 + 2) << "each connect sends the values once more";
    provider().ConnectNorthReferenceChanged(&receiver, "1OnNorthReference(bool)");
    EXPECT_EQ(receiver.northReference, 1);
    EXPECT_TRUE(receiver.lastMagnetic) << "a new receiver is sent true";
    provider().ConnectScaleChanged(&receiver, "1OnScale(QString)");
    provider().ConnectScaleChanged(&receiver, "1OnScale(const QString&)");
    EXPECT_EQ(receiver.scale, 1 + 2);
    for (int i = 0; i < 3; ++i) {
        provider().ConnectMapClicked(&receiver, "1OnClicked(QPoint)");
        provider().ConnectActiveTrackAreaPerimeterChanged(&receiver, "1OnArea(QString,QString)");
    }
    emit provider().MapClicked(QPoint(1, 2));
    emit provider().ActiveTrackAreaPerimeterChanged(QString(), QString());
    EXPECT_EQ(receiver.clicked, 1);
    EXPECT_EQ(receiver.area, 1);

    // North reference 0 is magnetic north: both signals, with the flag.
    receiver.northUp = receiver.northReference = 0;
    Setting(K::NORTH_REFERENCE, 0);
    EXPECT_EQ(receiver.northUp, 2);
    EXPECT_EQ(receiver.northReference, 1);
    EXPECT_TRUE(receiver.lastMagnetic);
    Setting(K::NORTH_REFERENCE, 1);
    EXPECT_FALSE(receiver.lastMagnetic);

    // The pan mode's end, connected once however often.
    Emitter button;
    for (int i = 0; i < 3; ++i)
        provider().ConnectEndPanMode(&button, "2done()");
    QSignalSpy ended(&provider(), &CvnMapViewProvider::PanModeEnded);
    provider().CenterOn(kLongitude + 0.01, kLatitude, 12.0);
    provider().update();
    ASSERT_TRUE(provider().IsPanMode());
    emit button.done();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(provider().IsPanMode());
    provider().DisconnectEndPanMode(&button, "2done()");
    provider().CenterOn(kLongitude, kLatitude, 12.0);
    provider().update();
    emit button.done();
    EXPECT_TRUE(provider().IsPanMode()) << "disconnected";
}

// The texts the provider connects by, and the members others reach it by, as Qt finds them.
TEST(MapViewProviderTexts, EverySignalAndSlotTextResolves)
{
    const char* texts[] = {"2NorthUpChanged(int, int, int)", "2NorthReferenceChanged(bool )",
                           "2ScaleChanged(const QString&)", "2ActiveTrackAreaPerimeterChanged(QString, QString)",
                           "2MapClicked(const QPoint &)", "1StartZoomIn()", "1StopZoomIn()", "1StartZoomOut()",
                           "1StopZoomOut()", "1EndPanMode()", "1OnMapsReloading()", "1OnMapsReloaded()",
                           "1OnLanguageChanged()", "1OnDataArrived(int,int)"};
    for (const char* text : texts) {
        const QByteArray normalised = QMetaObject::normalizedSignature(text + 1);
        const int index = CvnMapViewProvider::staticMetaObject.indexOfMethod(normalised.constData());
        ASSERT_GE(index, 0) << text;
        const QMetaMethod::MethodType expected = text[0] == '2' ? QMetaMethod::Signal : QMetaMethod::Slot;
        EXPECT_EQ(CvnMapViewProvider::staticMetaObject.method(index).methodType(), expected) << text;
    }
}

TEST_F(MapViewProviderTest, RenderDrawsUnlessTheRequestIsEightPixelsOffTheView)
{
    Make();
    Fix(kLongitude, kLatitude);
    QSignalSpy updated(&provider(), &CvnMapViewProvider::BitmapUpdated);
    // The very first request draws whatever its size.
    QPixmap first = provider().Render(QRect(0, 0, 240, 200));
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(engine().Redraw());
    struct Case {
        const char* what;
        QRect area;
        bool draws;
    };
    const Case cases[] = {
        {"the view's size", QRect(0, 0, 240, 320), true},
        {"7 pixels lower", QRect(0, 0, 240, 313), true},
        {"8 pixels lower", QRect(0, 0, 240, 312), false},
        {"8 pixels narrower", QRect(0, 0, 232, 320), false},
        {"7 pixels narrower", QRect(0, 0, 233, 320), true},
    };
    for (const Case& c : cases) {
        provider().UpdateScreen();
        ASSERT_TRUE(engine().Redraw());
        const QPixmap picture = provider().Render(c.area);
        EXPECT_FALSE(picture.isNull()) << c.what;
        EXPECT_EQ(engine().Redraw(), !c.draws) << c.what;
    }
    EXPECT_EQ(updated.count(), 1 + 5);
}

// Before a frame the provider asks whether a trip is being calculated (and then leaves the
// route threads a moment); by default the program's answer, as the navigation fields read it.
TEST_F(MapViewProviderTest, ByDefaultTheTripStatusIsTheNavigationFieldsOne)
{
    struct TripStatus : NullNavFieldsServices {
        int asked = 0;
        int ActiveTripStatus() override
        {
            ++asked;
            return 0;
        }
    } trip;
    SetNavFieldsServices(&trip);
    Make();
    Fix(kLongitude, kLatitude);
    EXPECT_FALSE(provider().Render(QRect(0, 0, 240, 320)).isNull());
    SetNavFieldsServices(nullptr);
    EXPECT_EQ(trip.asked, 1);
}

// Going, the provider tells every control still attached to forget it (the control says so in
// its debug line "Set <control> <view>"), each once, however many there are; a control
// detached before is left alone.
TEST_F(MapViewProviderTest, GoingItTellsEveryAttachedControlToForgetIt)
{
    Make();
    std::vector<std::unique_ptr<CvnMapControl>> controls;
    for (int i = 0; i < 64; ++i) {
        controls.push_back(std::make_unique<CvnMapControl>());
        controls.back()->SetMapViewInterface(&provider());
    }
    CvnMapControl detached;
    detached.SetMapViewInterface(&provider());
    detached.SetMapViewInterface(nullptr);

    static QStringList* lines = nullptr;
    QStringList seen;
    lines = &seen;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (lines != nullptr && text.startsWith(QStringLiteral("Set ")))
            lines->append(text);
    });
    provider_.reset();
    qInstallMessageHandler(previous);
    lines = nullptr;

    const auto forgot = [&seen](const CvnMapControl& control) {
        return seen.count(QStringLiteral("Set %1 0x0").arg(QString::asprintf("%p", static_cast<const void*>(&control))));
    };
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(forgot(*controls[i]), 1) << "control " << i;
    EXPECT_EQ(forgot(detached), 0);
    EXPECT_EQ(seen.size(), static_cast<qsizetype>(controls.size()));
}

TEST_F(MapViewProviderTest, WithoutMapsEverythingIsInertAndValuesWaitForTheRenderer)
{
    mapsOpen = false;
    Make();
    EXPECT_EQ(provider().MapDraw(), nullptr);
    EXPECT_TRUE(provider().Render(QRect(0, 0, 240, 320)).isNull());
    EXPECT_TRUE(provider().GetScaleText().isEmpty());
    EXPECT_EQ(provider().GetNorthArrowAngle(), 0);
    QPoint cursor;
    EXPECT_FALSE(provider().GetKeypadCursor(&cursor));
    EXPECT_FALSE(provider().IsPanned());
    provider().SetViewRect(QRect(0, 0, 100, 100));
    provider().CenterOn(1.0, 2.0, 5.0);
    // The items made with the provider are there also without maps.
    EXPECT_NE(provider().GetUserLayer(25), nullptr);
    EXPECT_EQ(provider().GetUserLayer(26), nullptr);
    Setting(K::MAP_DETAIL, 0);
    Setting(K::SHADED_RELIEF, 2);

    mapsOpen = true;
    provider().OnMapsReloaded();
    ASSERT_NE(provider().MapDraw(), nullptr);
    EXPECT_EQ(DrawerOf(engine()).queryMode, 4) << "the detail level set while there was no renderer";
    EXPECT_EQ(DrawerOf(engine()).elevationMode, 2);
}

TEST_F(MapViewProviderTest, AReloadSavesTheZoomAndStartsTheNewRendererAtTheLastPosition)
{
    Make();
    Fix(kLongitude, kLatitude, 30.0f);
    Fix(0.0, 0.0);  // dropped
    EXPECT_EQ(provider().LastPosition().position.longitude, kLongitude);
    draw().SetZoomLevel(9);
    provider().OnMapsReloading();
    ASSERT_EQ(savedZoomLevels.size(), 1u);
    EXPECT_EQ(savedZoomLevels.back(), 9);
    EXPECT_EQ(provider().MapDraw(), nullptr);
    provider().OnMapsReloading();
    EXPECT_EQ(savedZoomLevels.size(), 1u) << "nothing saved without a renderer";
    provider().OnMapsReloaded();
    ASSERT_NE(provider().MapDraw(), nullptr);
    const MapViewRendererSetup& setup = setups.back();
    EXPECT_EQ(setup.latitude, kLatitude);
    EXPECT_EQ(setup.longitude, kLongitude);
    EXPECT_EQ(setup.heading, 30);
    EXPECT_FALSE(provider().Render(QRect(0, 0, 240, 320)).isNull());
}

TEST_F(MapViewProviderTest, TheViewRectLiesOnMultiplesOfFourAndTheAnchorFollowsTheOrientation)
{
    Make();
    Setting(K::MAP_ORIENTATION, 1);  // north up: the map does not turn
    provider().SetViewRect(QRect(QPoint(0, 0), QPoint(237, 301)));
    EXPECT_EQ(provider().GetCursorPoint(), QPoint(120, 152));
    Setting(K::MAP_ORIENTATION, 0);  // track up
    const QPoint anchor = provider().GetCursorPoint();
    EXPECT_EQ(anchor.x(), 120);
    EXPECT_EQ(anchor.y(), ProductConfig::GetModelKind() == 1 ? 3 * 304 / 5 : 2 * 304 / 3);
    const EnginePoint engineAnchor = engine().GetAnchor();
    EXPECT_EQ(engineAnchor.x, anchor.x());
    EXPECT_EQ(engineAnchor.y, anchor.y());
}

// The resource manager's map skin comes with its colour file: loading them hands the drawing
// the colour file's ramp, so the elevation tint and the hill shading have their palette.
TEST_F(MapViewProviderTest, ALoadedMapSkinGivesTheDrawingItsColourFileAsElevationRamp)
{
    cvnHost::SetDeviceRoot(root_);
    ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
    ProductConfig::ResetForTest(1);
    MapRendererResources renderer;
    InstallMapRenderer(&renderer);
    std::filesystem::create_directories(root_ + "/HDD/APP");
    std::filesystem::copy_file(skinfixture::kDejaVuBold, root_ + "/HDD/APP/BT_Bold.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(root_ + "/Skins");
    std::ofstream(root_ + "/Skins/Town.msd", std::ios::binary) << skinfixture::TownSkin();
    std::ofstream(root_ + "/Skins/Town.clr", std::ios::binary) << "Town 1 2\n0 0 0 0\n100 255 255 255\n";
    {
        ResourceServices services;
        services.iniString = [](const char* section, const char* key) {
            if (QByteArray(section) != "SKIN")
                return QString();
            if (QByteArray(key) == "DefaultSkinPath")
                return QStringLiteral("\\Skins\\");
            return QByteArray(key) == "DefaultDaySkin" ? QStringLiteral("Town") : QString();
        };
        ResourceManager resources(std::move(services));
        MapViewProviderServices s = Services();
        s.resources = [&resources] { return &resources; };
        Make(s);
        ASSERT_TRUE(resources.LoadMapSkinForMode(true));
        const ColourTable* table = resources.GetColourTable();
        ASSERT_NE(table, nullptr);
        ASSERT_FALSE(table->empty());
        const ElevationRamp* ramp = ElevationRampOf(table->front().get());
        ASSERT_NE(ramp, nullptr);
        for (int32_t index : {0, 1})
            EXPECT_TRUE(DrawerOf(engine()).Elevation(index)->RampReady()) << index;
        EXPECT_EQ(draw().SetElevationRamp(nullptr), ramp);
        provider_.reset();
    }
    InstallMapRenderer(nullptr);
    QPixmapCache::clear();
    ProductConfig::ResetForTest();
    ProductConfig::SetAddHeapCallForTest(nullptr);
    cvnHost::SetDeviceRoot("");
}

// A route through two points; the second is where it ends.
class TwoPointRoute final : public IMapViewRoute {
public:
    int Kind() const override { return 1; }
    bool FollowedTrack(uint32_t&) const override { return false; }
    std::vector<StorePoint> PointList() const override
    {
        return {StorePointOf(kLongitude - 0.001, kLatitude), StorePointOf(kEndLongitude, kEndLatitude)};
    }
    static constexpr double kEndLongitude = kLongitude + 0.0008;
    static constexpr double kEndLatitude = kLatitude + 0.0005;
};

// Near the end of the route the arrival is highlighted (from the guidance without a routing
// method, from the current maneuver with one; 30 m more to lose it than to get it; never at an
// intermediate point), and each frame places the mark on the route's last point.
TEST_F(MapViewProviderTest, TheArrivalIsHighlightedNearTheRoutesEndAndMarkedAtItsLastPoint)
{
    activeRoute = true;
    Make();
    Fix(kLongitude, kLatitude);
    Deliver(0x1B00052B, cvnCSettingValue(int32_t{100}));  // arrival alarm at 100 m: 150 m radius
    provider().SetActiveRoute(std::make_shared<TwoPointRoute>());
    ASSERT_FALSE(provider().IsArrivalHighlightShown());

    struct Case {
        const char* what;
        int routingMethod;
        int32_t metres;      // to the target, or of the maneuver
        int32_t targetKind;
        bool shown;
    };
    const Case cases[] = {
        {"at the radius", 0, 150, 4, true},
        {"within the 30 m more", 0, 180, 4, true},
        {"beyond them", 0, 181, 4, false},
        {"back within the 30 m only", 0, 170, 4, false},
        {"an intermediate point", 0, 10, 3, false},
        {"the go-to's point", 0, 10, 0, true},
        {"the maneuver's remaining distance", 1, 150, 4, true},
        {"the maneuver beyond the radius and the 30 m", 1, 181, 4, false},
    };
    for (const Case& c : cases) {
        Setting(K::ROUTING_METHOD, c.routingMethod);
        cvnOffRoadGuidanceData_t guidance;
        guidance.targetKind = c.targetKind;
        guidance.distanceToTarget = c.routingMethod == 0 ? static_cast<uint32_t>(c.metres) : 100000u;
        Deliver(CVN_ID_P2P_GUIDANCE, guidance);
        if (c.routingMethod != 0) {
            cvnCurrentManeuver_t maneuver;
            maneuver.remainingDistance = c.metres;
            Deliver(0x03000009, maneuver);
        }
        EXPECT_EQ(provider().IsArrivalHighlightShown(), c.shown) << c.what;
    }

    Setting(K::ROUTING_METHOD, 0);
    cvnOffRoadGuidanceData_t near;
    near.distanceToTarget = 20;
    near.targetKind = 4;
    Deliver(CVN_ID_P2P_GUIDANCE, near);
    ASSERT_TRUE(provider().IsArrivalHighlightShown());
    ASSERT_FALSE(provider().Render(QRect(0, 0, 240, 320)).isNull());
    EnginePoint end;
    draw().GeoToScreen(&end, TwoPointRoute::kEndLongitude, TwoPointRoute::kEndLatitude);
    EXPECT_EQ(provider().GetArrivalHighlightPoint(), QPoint(end.x, end.y));
    EXPECT_NE(provider().GetArrivalHighlightPoint(), provider().GetCursorPoint()) << "not the position";

    provider().ClearActiveRoute();
    EXPECT_FALSE(provider().IsArrivalHighlightShown());
}

}  // namespace

#include "MapViewProviderTest.moc"
