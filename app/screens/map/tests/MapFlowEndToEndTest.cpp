// The map flow end to end over the demo device: the program's engine components, map renderer
// and icon resources installed as its main installs them, its initialisation run as the start-up
// flow runs it, the flow made by name with start. The regular map screen shows the town in the
// demo's day skin with the position arrow, and the replayed drive log moves the position: two
// frame grabs a few replayed seconds apart, written as MapFlow_demo_1.png and _2.png.
// The map engine's headers name members "slots": before any Qt header defines the word.
#include "CMapDbSet.h"
#include "IMapDbSet.h"
#include "MapSymbolSet.h"
#include "SymbolVariants.h"
#include "TownMapSet.h"
#include "cvnSkinStyles.h"

#include "DemoDrawResources.h"
#include "DemoRoot.h"

#include "AppScreen.h"
#include "CActiveTrackRecorder.h"
#include "CTrackReplay.h"
#include "CvnMapControl.h"
#include "CvnMapViewProvider.h"
#include "EngineComponentTable.h"
#include "IMapRenderer.h"
#include "MapFlowMngr.h"
#include "MapIconResources.h"
#include "MapPositionArrow.h"
#include "MapRendererResources.h"
#include "ProductConfig.h"
#include "RegularMapScreen.h"
#include "ResourceManager.h"
#include "ShellManager.h"
#include "SystemManager.h"
#include "TescaMainFrame.h"
#include "TescaManager.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "cvnLayoutHostTest.h"
#include "cvnPVTData.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnWidgetTesting.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Bounded polls: a step of events, at most so many of them.
constexpr int kPollMs = 50;
constexpr int kPollSteps = 600;
// The replayed drive moves at town speed, about 12 m a second: a few seconds between the grabs.
constexpr double kMetresBetweenGrabs = 50.0;
constexpr double kMetresPerDegree = 111320.0;
// Scene pixels a sea sample keeps from every other feature's box, for line widths and icons.
constexpr int32_t kClearance = 8;

bool PollUntil(const std::function<bool()>& done)
{
    for (int step = 0; step < kPollSteps && !done(); ++step)
        QTest::qWait(kPollMs);
    return done();
}

double MetresBetween(const cvnPVTData_t& a, const cvnPVTData_t& b)
{
    const double north = (b.position.latitude - a.position.latitude) * kMetresPerDegree;
    const double east = (b.position.longitude - a.position.longitude) * kMetresPerDegree *
                        std::cos(a.position.latitude * 3.141592653589793 / 180.0);
    return std::hypot(north, east);
}

struct Geo {
    double longitude;
    double latitude;
};

// The centre of the town's scene.
constexpr Geo kTownCentre{town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit / 2,
                          town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit / 2};

// A fix of the replayed drive has reached the view: the saved start, the town's centre, is left
// behind. The source word cannot tell: with on-road routing the view follows the propagated
// position by its timer, whose record carries no source, and keeps the restored one's.
bool DriveReached(const cvnPVTData_t& shown)
{
    cvnPVTData_t start;
    start.position.latitude = kTownCentre.latitude;
    start.position.longitude = kTownCentre.longitude;
    return MetresBetween(start, shown) > 5.0;
}

// Points of the town's sea clear of every other feature of the scene, as longitude and latitude:
// the area whose colour the map must show wherever the view puts them.
std::vector<Geo> SeaSamples()
{
    const town::Scene scene = town::MakeScene(cvnDemoRoot::kTownSeed);
    std::vector<cvnMapTesting::RecordBox> others;
    for (int32_t s = 0; s < town::kStages; ++s) {
        for (const town::Feature& feature : scene.stages[s]) {
            if (s == town::kAreas && feature.style == town::kSea)
                continue;
            others.push_back(town::BoxOf(feature));
        }
    }
    const auto clear = [&](const cvnMapTesting::MapPoint& p) {
        const int32_t margin = kClearance * town::kUnitsPerPixel;
        for (const cvnMapTesting::RecordBox& box : others) {
            // Minimum x, minimum y, maximum x, maximum y.
            if (p.x >= box[0] - margin && p.x <= box[2] + margin && p.y >= box[1] - margin && p.y <= box[3] + margin)
                return false;
        }
        return true;
    };
    std::vector<Geo> samples;
    // The coast runs across the view near y 250 (scene pixels, y southwards), the sea below it.
    for (int32_t y = 290; y <= 700; y += 6) {
        for (int32_t x = -200; x <= town::kWidth + 200; x += 6) {
            const cvnMapTesting::MapPoint p = town::ToMap({x, y});
            if (clear(p))
                samples.push_back(
                    {town::kWest + p.x * town::kDegreesPerUnit, town::kSouth + p.y * town::kDegreesPerUnit});
        }
    }
    return samples;
}

class MapFlowEndToEndTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        ProductConfig::GetModelKind();
        LayoutHostTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        RegisterSignatureArgumentTypes();
        std::string error;
        ASSERT_TRUE(cvnDemoRoot::WriteDemoDevice(root_, error)) << error;

        // As the program's main: the map databases' maker, the renderer and the icon link before
        // the system manager, the engine components, the main frame over the layout host.
        CMapDbSet::InstallMaker();
        InstallMapRenderer(&renderer_);
        SetIconResourcesLink(&icons_);
        ASSERT_EQ(FillEngineComponentTable(), 0);
        frame_ = TescaMainFrame::Instance();
        SetRootFrame(frame_);
        frame_->resize(host_->size());
        frame_->show();
        RegisterFlowFactory(QStringLiteral("MapFlow"), &CreateMapFlow);
        system_ = SystemManager::Instance();
        system_->CreateEngineServices();
        system_->ConnectLanguageData();
    }

    void TearDown() override
    {
        // The flow and its screens before the map view they draw and the system that owns it.
        delete FindFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetRootFrame(nullptr);
        SystemManager::Destroy();
        system_ = nullptr;
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        ShellManager::singleton_t::ResetForTest();
        if (GetIconResourcesLink() == &icons_)
            SetIconResourcesLink(nullptr);
        if (&MapRenderer() == &renderer_)
            InstallMapRenderer(nullptr);
        EngInstallMapDbSetMaker(nullptr);
        LayoutHostTest::TearDown();
    }

    // The start-up flow's part: the sequence on its thread, its completion in this one.
    void Initialise()
    {
        QSignalSpy complete(system_, &SystemManager::InitializationComplete);
        ASSERT_TRUE(system_->StartInitialization(QCoreApplication::instance()));
        ASSERT_TRUE(complete.wait(120000));
        int state = -1;
        ASSERT_TRUE(system_->CompleteInitialization(state));
    }

    // The day skin's colour of the town's sea, RGB 5-6-5.
    uint16_t SeaColour() const
    {
        const ISkinCache* skin = system_->GetResourceManager()->MapSkin();
        if (skin == nullptr)
            return 0;
        const SymbolVariants* symbol =
            skin->FindStyles(MapSymbolSet::kArea, town::ClassOf(town::kAreas, town::kSea));
        const auto* area = symbol != nullptr ? dynamic_cast<const cvnSkin::AreaStyle*>(symbol->ForLevel(1)) : nullptr;
        return area != nullptr ? static_cast<uint16_t>(area->colour) : 0;
    }

    AppLayout* host() { return host_; }

    MapRendererResources renderer_;
    MapIconResources icons_{&MapIconResources::SystemResources, &MapIconResources::SystemDrawResources};
    TescaMainFrame* frame_ = nullptr;
    SystemManager* system_ = nullptr;
};

// What one frame grab of the display held.
struct Grab {
    QImage image;            // the whole display, RGB 5-6-5
    cvnPVTData_t position;   // the position the frame was drawn at
    QPoint cursor;           // its screen point on the display
    int seaSamples = 0;      // sea samples on the open map
    int seaShown = 0;        // of those, in the sea's colour
    int arrowPixels = 0;     // the idle arrow's colours about the cursor point
    QPoint centre;           // the town's centre on the display
};

// The alarm checks hold map views of their own over the open maps: the system's end releases
// them, with the other tool objects, while the engine still runs.
TEST_F(MapFlowEndToEndTest, TheSystemEndsCleanlyAfterAStartUpOverTheDemosMaps)
{
    ASSERT_NO_FATAL_FAILURE(Initialise());
    CvnMapViewProvider* view = system_->GetTescaManager()->GetMapViewProvider();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->MapDraw(), nullptr) << "a renderer over the open maps";
    ASSERT_NE(ExistingActiveTrackRecorder(), nullptr);
    ASSERT_NE(ExistingTrackReplay(), nullptr);
    // The drive's fixes reach the checks over the maps before the end.
    ASSERT_TRUE(PollUntil([&] { return DriveReached(view->LastPosition()); }));

    SystemManager::Destroy();
    system_ = nullptr;
    EXPECT_EQ(ExistingActiveTrackRecorder(), nullptr);
    EXPECT_EQ(ExistingTrackReplay(), nullptr);
}

// The icon link names the map's icon sets from the table the platform step loaded: the file is
// not read again, so a file damaged afterwards changes nothing.
TEST_F(MapFlowEndToEndTest, IconSetNamesComeFromTheApplicationManagersDrawingResources)
{
    ASSERT_NO_FATAL_FAILURE(Initialise());
    const DrawResourceTable* loaded = system_->GetTescaManager()->GetDrawResources();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(MapIconResources::SystemDrawResources(), loaded);
    WriteHost("HDD/App/draw_res.bin", "damaged");
    const int park = town::ClassOf(town::kAreas, town::kPatternArea);
    EXPECT_EQ(icons_.SetOfName(false, cvnDemoRoot::kAreaTypeTable, "park"), park);
    EXPECT_FALSE(icons_.SetName(false, cvnDemoRoot::kAreaTypeTable, park).isEmpty());
}

TEST_F(MapFlowEndToEndTest, TheRegularMapShowsTheTownAndTheReplayedDriveMovesTheArrow)
{
    ASSERT_NO_FATAL_FAILURE(Initialise());
    CvnMapViewProvider* view = system_->GetTescaManager()->GetMapViewProvider();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->MapDraw(), nullptr) << "a renderer over the open maps";

    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow"), true);
    ASSERT_NE(flow, nullptr);
    EXPECT_NE(qobject_cast<MapFlowMngr*>(flow), nullptr);
    EXPECT_EQ(flow->parent(), frame_);
    auto* screen = flow->findChild<MapRegularScreen*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(PollUntil([&] { return screen->isVisible(); }));
    auto* control = screen->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl"));
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible());

    EXPECT_EQ(GetTopVisibleFlow(), flow);

    // The day skin comes with the day mode of the settings, which arrives after the initialisation.
    ASSERT_TRUE(PollUntil([&] { return SeaColour() != 0; })) << "no day skin loaded";
    const uint16_t sea = SeaColour();
    const std::vector<Geo> samples = SeaSamples();
    ASSERT_GT(samples.size(), 100u);

    const PositionArrowUserData::Colours idle = PositionArrowUserData::ArrowColours(false, false, 0, 0);
    const uint16_t arrowColours[] = {PositionArrowUserData::ToRgb565(idle.left),
                                     PositionArrowUserData::ToRgb565(idle.right)};
    const QRect mapRect(control->mapTo(host(), QPoint(0, 0)), control->size());
    // What may cover the map: every other visible widget of the display that does not hold the
    // map control (the screen's buttons and indicators, the main frame's title bar).
    std::vector<QRect> covers;
    for (QWidget* widget : host()->findChildren<QWidget*>()) {
        if (widget == control || widget->isAncestorOf(control) || !widget->isVisible())
            continue;
        covers.emplace_back(widget->mapTo(host(), QPoint(0, 0)), widget->size());
    }
    const auto open = [&](QPoint p) {
        if (!mapRect.adjusted(2, 2, -2, -2).contains(p))
            return false;
        for (const QRect& cover : covers) {
            if (cover.adjusted(-2, -2, 2, 2).contains(p))
                return false;
        }
        return true;
    };

    const auto grab = [&](const char* name) {
        Grab g;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The grab paints the map control, which draws the frame at the last position.
        g.image = host()->grab().toImage().convertToFormat(QImage::Format_RGB16);
        g.position = view->LastPosition();
        g.image.save(QStringLiteral(SCREEN_SCREENSHOT_DIR "/") + QLatin1String(name) + QStringLiteral(".png"));
        const auto pixel = [&](QPoint p) {
            return reinterpret_cast<const uint16_t*>(g.image.constScanLine(p.y()))[p.x()];
        };
        MapDrawInterface* draw = view->MapDraw();
        EnginePoint here;
        draw->GeoToScreen(&here, g.position.position.longitude, g.position.position.latitude);
        g.cursor = control->mapTo(host(), QPoint(here.x, here.y));
        EnginePoint centre;
        draw->GeoToScreen(&centre, kTownCentre.longitude, kTownCentre.latitude);
        g.centre = control->mapTo(host(), QPoint(centre.x, centre.y));
        for (const Geo& at : samples) {
            EnginePoint p;
            draw->GeoToScreen(&p, at.longitude, at.latitude);
            const QPoint shown = control->mapTo(host(), QPoint(p.x, p.y));
            // Clear of the arrow, which may stand on the coast.
            if (!open(shown) || (shown - g.cursor).manhattanLength() < 40)
                continue;
            ++g.seaSamples;
            g.seaShown += pixel(shown) == sea ? 1 : 0;
        }
        for (int dy = -20; dy <= 20; ++dy)
            for (int dx = -20; dx <= 20; ++dx) {
                const QPoint p = g.cursor + QPoint(dx, dy);
                if (!g.image.rect().contains(p))
                    continue;
                const uint16_t c = pixel(p);
                g.arrowPixels += c == arrowColours[0] || c == arrowColours[1] ? 1 : 0;
            }
        return g;
    };

    QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR));
    // The log's first fixes replace the saved position.
    ASSERT_TRUE(PollUntil([&] { return DriveReached(view->LastPosition()); }))
        << "no replayed fix reached the map";
    const Grab first = grab("MapFlow_demo_1");
    ASSERT_TRUE(PollUntil([&] {
        const cvnPVTData_t now = view->LastPosition();
        return MetresBetween(first.position, now) >= kMetresBetweenGrabs;
    })) << "the replayed position did not move";
    const Grab second = grab("MapFlow_demo_2");

    for (const Grab* g : {&first, &second}) {
        SCOPED_TRACE(g == &first ? "first grab" : "second grab");
        EXPECT_TRUE(DriveReached(g->position));
        EXPECT_TRUE(open(g->cursor)) << "the position on the open map: " << g->cursor.x() << "," << g->cursor.y();
        EXPECT_GE(g->seaSamples, 10) << "the sea on the map";
        EXPECT_EQ(g->seaShown, g->seaSamples) << "in the sea's colour " << std::hex << sea;
        EXPECT_GT(g->arrowPixels, 40) << "the arrow at the position";
    }
    // The arrow went along the drive: the town moved under it.
    EXPECT_GE(MetresBetween(first.position, second.position), kMetresBetweenGrabs);
    // Some pixels at the town's scale: the arrow stands elsewhere against the town.
    EXPECT_GE(((second.centre - second.cursor) - (first.centre - first.cursor)).manhattanLength(), 3)
        << "town centre " << first.centre.x() << "," << first.centre.y() << " then " << second.centre.x() << ","
        << second.centre.y();
    EXPECT_NE(first.image, second.image);
}

}  // namespace
