// The map flow's steps that reach the route manager and the track store through their links,
// over a map view whose drawings are recorded: a route or an area previewed (the route given to
// the preview provider, its box, the position it includes, the route's own position source, the
// area's texts), the preview closed and started, a series of points drawn as it grows, areas in
// another screen's widget; and the menu commands that only the route manager answers, the
// field-list menu and the menu's icons.
#include "MapScreenFixture.h"

#include "ActiveRouteServices.h"
#include "ContextMenuItem.h"
#include "CoordinateConversions.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnMapControl.h"
#include "CvnMapViewProvider.h"
#include "CvnTextBox.h"
#include "DashboardNavFieldsPages.h"
#include "IRoutePreviewInfo.h"
#include "MapFlowMngr.h"
#include "MapMenuLinks.h"
#include "MapObjectLinks.h"
#include "MapPreviewScreens.h"
#include "MapRouteLinks.h"
#include "MapTrackLinks.h"
#include "OpenPopups.h"
#include "RecordingSwitches.h"
#include "RegularMapScreen.h"
#include "SettingsServices.h"
#include "SystemManager.h"
#include "TescaContextMenu.h"
#include "cvnContextMenuRows.h"
#include "TescaMainFrame.h"
#include "cvnFakeMessageBoxFlow.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace mapscreentest;
using cvnUICoreTesting::MenuItem;

constexpr uint32_t kActiveTrack = IMapUserLayerFactory::kActiveTrackId;
constexpr uint32_t kStoredTrack = 0x53;

std::vector<std::string> g_log;

// An item the map view draws, named for what made it.
class NamedItem : public MapDrawPointItem {
public:
    explicit NamedItem(std::string name) : MapDrawPointItem(kGeographic, 0), name(std::move(name)) {}
    int32_t Prepare(const double*, int32_t, const int32_t*) override { return 0; }
    void Finish() override {}
    int32_t Next(OverlayPart*) override { return 0; }
    std::string name;
};

// The drawings of routes and areas, each named; refreshes of the edited route noted.
class RecordingLayers : public IMapUserLayerFactory {
public:
    Item MakeRoutePreview(const MapViewRouteRef&) override { return Named("route preview"); }
    Item MakeTrackRoutePreview(uint32_t track) override { return Named("track preview " + std::to_string(track)); }
    Item MakeEditedRouteLine(const MapViewRouteRef&) override { return Named("edited line"); }
    Item MakeAreaPreview(const MapViewRouteRef&) override { return Named("route area"); }
    Item MakeTrackArea(uint32_t track, int mode) override
    {
        return Named("track area " + std::to_string(track) + " mode " + std::to_string(mode));
    }
    void RefreshRouteLine(MapDrawItem*) override { g_log.push_back("refresh edited line"); }

private:
    static Item Named(std::string name) { return std::make_unique<NamedItem>(std::move(name)); }
};

// The name of what the view draws in a user layer entry; empty for nothing.
std::string Drawn(CvnMapViewProvider& view, unsigned entry)
{
    auto* item = dynamic_cast<NamedItem*>(view.GetUserLayer(entry));
    return item != nullptr ? item->name : std::string();
}
constexpr unsigned kAreaEntry = 12;
constexpr unsigned kEditedLineEntry = 14;
constexpr unsigned kRoutePreviewEntry = 18;

class Route : public RouteManager::IRoute {
public:
    explicit Route(int points = 1, int current = -1) : m_points(points), m_current(current) {}
    int GetPointCount() const override { return m_points; }
    int GetRouteType() const override { return RouteManager::kSavedRoute; }
    bool SaveState(int) const override { return true; }
    bool RestoreState(int) override { return true; }
    bool GetPoint(int index, PointInfo& point) const override
    {
        if (index < 0 || index >= m_points)
            return false;
        point = PointInfo();
        point.objectType = 2;
        return true;
    }
    int GetCurrentPointIndex() const override { return m_current; }

private:
    int m_points;
    int m_current;
};

// What the view draws of a route: a box of points, perhaps on a track.
class ViewRoute : public IMapViewRoute {
public:
    int Kind() const override { return 1; }
    bool FollowedTrack(uint32_t& trackId) const override
    {
        if (!track)
            return false;
        trackId = *track;
        return true;
    }
    std::vector<StorePoint> PointList() const override { return points; }

    std::optional<uint32_t> track;
    std::vector<StorePoint> points;
};

// A position in the store's words, as RawLongitudeToDegrees and RawLatitudeToDegrees read them.
IMapViewRoute::StorePoint RawOf(double longitude, double latitude)
{
    return IMapViewRoute::StorePoint{static_cast<uint32_t>(std::lround((longitude + 180.0) / kDegreesPerRawLongitude)),
                                     static_cast<uint32_t>(std::lround((90.0 - latitude) / kDegreesPerRawLatitude))};
}

class PlainPreview : public IRoutePreviewInfo {
public:
    bool ConnectDistance(QObject*, const char*) override { return false; }
    bool ConnectAddInfo(QObject*, const char*) override { return false; }
    bool ConnectDescription(QObject*, const char*) override { return false; }
    bool ConnectName(QObject*, const char*) override { return false; }
    bool ConnectDestIcon(QObject*, const char*, int, int) override { return false; }
};

// An opaque handle of the store's: only ever compared, never dereferenced.
template <class T>
std::shared_ptr<T> Handle()
{
    auto held = std::make_shared<int>(0);
    return std::shared_ptr<T>(held, reinterpret_cast<T*>(held.get()));
}

// The same for the store's shared pointers.
template <class T>
QSharedPointer<T> SharedHandle()
{
    int* held = new int(0);
    return QSharedPointer<T>(reinterpret_cast<T*>(held), [held](T*) { delete held; });
}

// The route manager's and the track store's sides, answering as each test sets them and noting
// what they were asked in g_log.
class Links : public IMapRouteLink, public IMapTrackLink, public IMapMenuLink, public IObjectRouteLink {
public:
    Links()
    {
        SetMapRouteLink(this);
        SetMapTrackLink(this);
        SetMapMenuLink(this);
        SetObjectRouteLink(this);
    }
    ~Links() override
    {
        SetMapRouteLink(nullptr);
        SetMapTrackLink(nullptr);
        SetMapMenuLink(nullptr);
        SetObjectRouteLink(nullptr);
    }

    // IMapRouteLink
    bool HasActiveRoute() override { return activeRoute != nullptr; }
    std::shared_ptr<IMapViewRoute> DrawingOf(const RouteManager::IRoutePtrConst& route) override
    {
        const auto found = drawings.find(route.data());
        return found != drawings.end() ? found->second : nullptr;
    }
    bool ConnectRouteStarted(QObject*, const char*) override { return false; }
    bool ConnectRouteStopped(QObject*, const char*) override { return false; }
    std::unique_ptr<IRoutePreviewInfo> MakeRoutePreview() override
    {
        if (!makesPreview)
            return nullptr;
        auto made = std::make_unique<PlainPreview>();
        preview = made.get();
        return made;
    }
    void SetPreviewRoute(IRoutePreviewInfo& given, const RouteManager::IRoutePtr& route) override
    {
        g_log.push_back(&given == preview ? "preview takes the route" : "another preview takes the route");
        previewed = route;
    }
    bool PreviewBounds(IRoutePreviewInfo&, TMapRect& rect) override
    {
        if (!previewBox)
            return false;
        rect = *previewBox;
        return true;
    }
    bool StartPreviewedRoute(IRoutePreviewInfo&) override
    {
        g_log.push_back("preview starts its route");
        return true;
    }
    bool RouteBounds(const RouteManager::IRoutePtrConst& route, TMapRect& rect) override
    {
        const auto found = boxes.find(route.data());
        if (found == boxes.end())
            return false;
        rect = found->second;
        return true;
    }
    bool RouteFirstTest(const RouteManager::IRoutePtrConst&) override { return firstTest; }
    bool RouteSourcePosition(const RouteManager::IRoutePtrConst&, double& longitude, double& latitude) override
    {
        if (!sourcePosition)
            return false;
        longitude = sourcePosition->first;
        latitude = sourcePosition->second;
        return true;
    }
    std::shared_ptr<IMapViewRoute> DrawingOfData(const Routes::IRouteDataPtr& data) override
    {
        return data == routeData ? dataDrawing : nullptr;
    }
    bool AreaTexts(const Routes::IRouteDataPtr& data, QString& area, QString& perimeter) override
    {
        if (data != routeData)
            return false;
        area = QStringLiteral("1.52 ha");
        perimeter = QStringLiteral("520 m");
        return true;
    }

    // IMapTrackLink
    bool ActiveTrackHasPoints() override { return trackPoints; }
    QString TrackName(const Tracks::ITrack_Ptr&) override { return QString(); }
    void PrepareSave(const Tracks::ITrack_Ptr&, bool) override {}
    bool SaveTrack(const Tracks::ITrack_Ptr&) override { return false; }
    Tracks::ITrack_Ptr FindStoredTrack(const MapTracks::ITracksDataProvider_Ptr&, const Tracks::ITrack_Ptr&) override
    {
        return nullptr;
    }
    std::unique_ptr<IMapNewWaypoint> CreateWaypoint(double, double, double) override { return nullptr; }
    RouteManager::IRoutePtr TrackAsRoute(const Tracks::ITrack_Ptr& given, bool forActiveOrRetainedTrack) override
    {
        g_log.push_back(std::string("track as route, ") + (forActiveOrRetainedTrack ? "active" : "stored"));
        return given == track ? trackRoute : nullptr;
    }
    RouteManager::IRoutePtr TrackInfoAsRoute(const Tracks::ITrackInfo* given) override
    {
        g_log.push_back("track info as route");
        return given != nullptr ? trackRoute : nullptr;
    }
    UserDataObjects::UdoID_t TrackId(const Tracks::ITrack_Ptr& given) override
    {
        return given == track ? kStoredTrack : 0;
    }

    // IMapMenuLink
    RouteManager::IRoutePtr ActiveRoute() override { return activeRoute; }
    void GotoPrevPoint() override { g_log.push_back("prev point"); }
    void GotoNextPoint() override { g_log.push_back("next point"); }
    // The route's points either side of its current one.
    bool HasPrevPoint() override { return activeRoute != nullptr && activeRoute->GetCurrentPointIndex() > 0; }
    bool HasNextPoint() override
    {
        return activeRoute != nullptr && activeRoute->GetCurrentPointIndex() >= 0 &&
               activeRoute->GetCurrentPointIndex() + 1 < activeRoute->GetPointCount();
    }
    bool ActiveRouteBounds(double box[4]) override
    {
        if (!activeBox)
            return false;
        for (int i = 0; i < 4; ++i)
            box[i] = (*activeBox)[static_cast<size_t>(i)];
        return true;
    }
    int RouteState() override { return 0; }
    bool CurrentRouteRefusesBacktrack() override { return false; }
    bool ObjectExists(uint32_t) override { return false; }
    std::shared_ptr<IMapViewRoute> CreateBacktrackRoute() override { return backtrack; }

    // IObjectRouteLink
    bool ConfirmCancelRoute() override
    {
        g_log.push_back("confirm");
        return confirms;
    }
    bool StartRouteToObject(const std::shared_ptr<IMapViewRoute>& route) override
    {
        g_log.push_back(route == backtrack && route != nullptr ? "start backtrack" : "start drawing");
        return true;
    }
    void StopRoute() override { g_log.push_back("stop route"); }

    bool makesPreview = true;
    IRoutePreviewInfo* preview = nullptr;
    RouteManager::IRoutePtr previewed;
    std::optional<TMapRect> previewBox;
    std::map<const RouteManager::IRoute*, TMapRect> boxes;
    std::map<const RouteManager::IRoute*, std::shared_ptr<IMapViewRoute>> drawings;
    bool firstTest = false;
    std::optional<std::pair<double, double>> sourcePosition;
    Routes::IRouteDataPtr routeData = Handle<Routes::IRouteData>();
    std::shared_ptr<IMapViewRoute> dataDrawing;
    bool trackPoints = false;
    Tracks::ITrack_Ptr track = SharedHandle<Tracks::ITrack>();
    RouteManager::IRoutePtr trackRoute;
    RouteManager::IRoutePtr activeRoute;
    std::optional<std::array<double, 4>> activeBox;
    std::shared_ptr<IMapViewRoute> backtrack;
    bool confirms = true;
};

// The route calculation manager: only its preview cleaning is heard.
class Calculation : public QObject {
    Q_OBJECT
public slots:
    void CleanPreview() { g_log.push_back("clean preview"); }
};

class CalculationServices : public IActiveRouteServices {
public:
    bool HasActiveRoute() override { return false; }
    bool ActiveRoute(ActiveRouteState&) override { return false; }
    int CurrentTargetIndex() override { return -1; }
    bool RoutePoint(int, PointInfo&) override { return false; }
    QObject* RouteCalculationManager() override { return present ? &calculation : nullptr; }
    int ActiveTripStatus() override { return 0; }
    std::shared_ptr<const IRouteManeuverTable> ActiveManeuverTable() override { return nullptr; }

    Calculation calculation;
    bool present = true;
};

// The route points list of the routes area; it takes the route only when it can.
class PointsListFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override { g_log.push_back("points list starts"); }
    Q_INVOKABLE void SetRoute(RouteManager::IRoutePtr route)
    {
        g_log.push_back("points list of " + std::to_string(route != nullptr ? route->GetPointCount() : -1) +
                        " points");
    }
};
class RefusingListFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override { g_log.push_back("refusing list starts"); }
};

class MapFlowLinksTest : public MapScreenTest {
protected:
    void SetUp() override
    {
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        MapScreenTest::SetUp();
        g_log.clear();
        recording_ = std::make_unique<providertest::RecordNode<cvnCSettingValue>>();
        recording_->SetItemsOnDemand();
        for (uint32_t id : {RecordingIds::kTripRecordingStarted, RecordingIds::kTrackRecordingPaused})
            ASSERT_EQ(cvnCManager::RegisterComponent(id, recording_.get(), providertest::KeepComponent), 0);
        flow_->hide();
        SetMapDisplayStateSource([] { return 1; });
        frame_ = TescaMainFrame::Instance();
        SetRootFrame(frame_);
        frame_->resize(240, 320);
        frame_->show();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [] { return new cvnUICoreTesting::FakeMessageBoxFlow; });
        RegisterFlowFactory(QStringLiteral("GotoRoutePtListFlow"), [this]() -> UIFlowMngr* {
            if (listTakesRoute_)
                return new PointsListFlow;
            return new RefusingListFlow;
        });
        SetActiveRouteServices(&calculation_);

        // The view again, with its drawings recorded.
        flow_->view = nullptr;
        provider_.reset();
        MapViewProviderServices services = townviewtest::QuietTownServices(*town_);
        services.userLayers = std::make_shared<RecordingLayers>();
        provider_ = std::make_unique<CvnMapViewProvider>(QRect(0, 0, 240, 320), services);
        ASSERT_NE(provider_->MapDraw(), nullptr);
        flow_->view = provider_.get();
        links_ = std::make_unique<Links>();
        MakeMap();
    }

    void TearDown() override
    {
        if (QWidget* menu = OpenContextMenu())
            menu->close();
        delete map_;
        map_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        links_.reset();
        SetActiveRouteServices(nullptr);
        SetRootFrame(nullptr);
        SetMapDisplayStateSource({});
        MapScreenTest::TearDown();
        SystemManager::Destroy();
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
    }

    // A new map flow: it asks the route link for its preview provider when made.
    void MakeMap()
    {
        delete map_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MapFlowServices services;
        services.mapView = [this] { return provider_.get(); };
        map_ = new MapFlowMngr(std::move(services));
        map_->setObjectName(QStringLiteral("MainMapFlow"));
        map_->setGeometry(0, 0, 240, 320);
        map_->Start();
        map_->show();
        Fix(kTownLongitude, kTownLatitude);
        Settle();
    }

    void Invoke(const char* signature, QGenericArgument a0 = QGenericArgument(),
                QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument())
    {
        ASSERT_TRUE(InvokeBySignature(map_, signature, a0, a1, a2)) << signature;
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The centre of the view as drawn (longitude in -180..180) and its zoom.
    using Centre = View;
    Centre ViewCentre()
    {
        Centre c = ViewNow();
        c.longitude = std::remainder(c.longitude, 360.0);
        return c;
    }

    // A route the links know: its drawing, its box.
    RouteManager::IRoutePtr KnownRoute(const TMapRect& box, std::optional<uint32_t> track = std::nullopt)
    {
        auto route = RouteManager::IRoutePtr(new Route(2));
        auto drawing = std::make_shared<ViewRoute>();
        drawing->track = track;
        drawing->points = {RawOf(box.west, box.lat1), RawOf(box.east, box.lat2)};
        links_->drawings[route.data()] = drawing;
        links_->boxes[route.data()] = box;
        return route;
    }

    MapPreviewScreen* Preview() const
    {
        auto* screen = map_->findChild<MapPreviewScreen*>(QString(), Qt::FindDirectChildrenOnly);
        return screen != nullptr && screen->isVisible() ? screen : nullptr;
    }
    static QString TextOf(QWidget* screen, const char* name)
    {
        auto* box = screen != nullptr ? screen->findChild<CvnTextBox*>(QLatin1String(name)) : nullptr;
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    static bool Shows(QWidget* screen, const char* name)
    {
        auto* child = screen != nullptr ? screen->findChild<QWidget*>(QLatin1String(name)) : nullptr;
        return child != nullptr && child->isVisibleTo(screen);
    }

    void OpenMenu()
    {
        if (QWidget* menu = OpenContextMenu())
            menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InvokeBySignature(map_, "1OnContextMenu()");
        Settle();
    }
    void Choose(const QString& text)
    {
        ContextMenuItem* item = MenuItem(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        Settle();
    }
    std::unique_ptr<providertest::RecordNode<cvnCSettingValue>> recording_;
    TescaMainFrame* frame_ = nullptr;
    CalculationServices calculation_;
    std::unique_ptr<Links> links_;
    bool listTakesRoute_ = true;
    MapFlowMngr* map_ = nullptr;
};

// A box east of the town, the position (the town) outside it.
TMapRect EastOfTown()
{
    return TMapRect{kTownLongitude + 0.010, kTownLatitude + 0.006, kTownLongitude + 0.016, kTownLatitude + 0.002};
}

// ---- Previews ------------------------------------------------------------------------------

TEST_F(MapFlowLinksTest, APreviewGivesTheRouteToThePreviewProviderAndFitsItsBox)
{
    const TMapRect box = EastOfTown();
    const RouteManager::IRoutePtr route = KnownRoute(box);
    // The provider's box wins over the drawing's points.
    links_->previewBox = box;
    Invoke("1OnPreviewOnMap(RouteManager::IRoutePtr)", Q_ARG(RouteManager::IRoutePtr, route));
    EXPECT_EQ(g_log, std::vector<std::string>{"preview takes the route"});
    EXPECT_EQ(links_->previewed, route);
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(Drawn(provider(), kRoutePreviewEntry), "route preview");
    const Centre centre = ViewCentre();
    EXPECT_NEAR(centre.longitude, (box.west + box.east) / 2, 0.002);
    EXPECT_NEAR(centre.latitude, (box.lat1 + box.lat2) / 2, 0.002);

    // Without a preview provider nothing is given, and the drawing's box stands in.
    Invoke("1OnMap()");
    links_->makesPreview = false;
    links_->previewBox.reset();
    MakeMap();
    g_log.clear();
    Invoke("1OnPreviewOnMap(RouteManager::IRoutePtr)", Q_ARG(RouteManager::IRoutePtr, route));
    EXPECT_TRUE(g_log.empty());
    EXPECT_NEAR(ViewCentre().longitude, (box.west + box.east) / 2, 0.002);
}

TEST_F(MapFlowLinksTest, OnlyARouteOnTheActiveTrackIncludesThePosition)
{
    // Including the position (the town, west of the box) zooms out: the same box gives a larger
    // zoom level.
    struct Case {
        const char* name;
        std::optional<uint32_t> track;
        bool includesPosition;
    };
    const Case cases[] = {
        {"on no track", std::nullopt, false},
        {"on a stored track", kStoredTrack, false},
        {"on the active track", kActiveTrack, true},
    };
    Invoke("1OnPreviewOnMap(RouteManager::IRoutePtr)", Q_ARG(RouteManager::IRoutePtr, KnownRoute(EastOfTown())));
    const double plain = ViewCentre().zoom;
    for (const Case& c : cases) {
        Invoke("1OnMap()");
        Invoke("1OnPreviewOnMap(RouteManager::IRoutePtr)",
               Q_ARG(RouteManager::IRoutePtr, KnownRoute(EastOfTown(), c.track)));
        const double zoom = ViewCentre().zoom;
        if (c.includesPosition)
            EXPECT_GT(zoom, plain) << c.name;
        else
            EXPECT_DOUBLE_EQ(zoom, plain) << c.name;
    }
}

TEST_F(MapFlowLinksTest, ARouteNotOnItsFirstTestIsShownFromItsPositionSource)
{
    struct Case {
        const char* name;
        bool firstTest;
        bool source;
        bool onSource;  // else on the box's middle
    };
    const Case cases[] = {
        {"a source, not first", false, true, true},
        {"a source, first", true, true, false},
        {"no source", false, false, false},
    };
    const TMapRect box = EastOfTown();
    const double sourceLongitude = kTownLongitude - 0.004;
    const double sourceLatitude = kTownLatitude - 0.003;
    for (const Case& c : cases) {
        links_->firstTest = c.firstTest;
        if (c.source)
            links_->sourcePosition = std::make_pair(sourceLongitude, sourceLatitude);
        else
            links_->sourcePosition.reset();
        Invoke("1OnPreviewOnMap(RouteManager::IRoutePtr)", Q_ARG(RouteManager::IRoutePtr, KnownRoute(box)));
        const Centre centre = ViewCentre();
        EXPECT_NEAR(centre.longitude, c.onSource ? sourceLongitude : (box.west + box.east) / 2, 0.002) << c.name;
        EXPECT_NEAR(centre.latitude, c.onSource ? sourceLatitude : (box.lat1 + box.lat2) / 2, 0.002) << c.name;
        Invoke("1OnMap()");
    }
}

TEST_F(MapFlowLinksTest, AnAreaPreviewShowsTheRoutesTextsOverItsAreaAndClosingPutsThePreviewBack)
{
    const TMapRect box = EastOfTown();
    const RouteManager::IRoutePtr route = KnownRoute(box);
    QSignalSpy closed(map_, SIGNAL(ClosePreviewSignal()));
    Invoke("1OnPreviewAreaOnMap(RouteManager::IRoutePtr,Routes::IRouteDataPtr)", Q_ARG(RouteManager::IRoutePtr, route),
           Q_ARG(Routes::IRouteDataPtr, links_->routeData));
    EXPECT_EQ(g_log, std::vector<std::string>{"preview takes the route"});
    MapPreviewScreen* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(TextOf(preview, "txtAreaValue"), QStringLiteral("1.52 ha"));
    EXPECT_EQ(TextOf(preview, "txtPerimeterValue"), QStringLiteral("520 m"));
    EXPECT_TRUE(Shows(preview, "iconArea"));
    EXPECT_EQ(Drawn(provider(), kAreaEntry), "route area");
    EXPECT_NEAR(ViewCentre().longitude, (box.west + box.east) / 2, 0.002) << "fitted to the route's box";
    SaveScreen(*host_, QStringLiteral("MapPreviewScreen_area"));

    // Closed by the flow's own slot: the five steps.
    g_log.clear();
    Invoke("1OnClosePreview()");
    EXPECT_FALSE(Shows(preview, "iconArea"));
    EXPECT_EQ(Drawn(provider(), kAreaEntry), "");
    EXPECT_EQ(Drawn(provider(), kRoutePreviewEntry), "");
    EXPECT_EQ(g_log, std::vector<std::string>{"clean preview"});
    EXPECT_EQ(closed.count(), 1);

    // Route data the store reports nothing for leaves the texts alone.
    Invoke("1OnMap()");
    Invoke("1OnPreviewAreaOnMap(RouteManager::IRoutePtr,Routes::IRouteDataPtr)", Q_ARG(RouteManager::IRoutePtr, route),
           Q_ARG(Routes::IRouteDataPtr, Handle<Routes::IRouteData>()));
    ASSERT_NE(Preview(), nullptr);
    EXPECT_FALSE(Shows(Preview(), "iconArea"));
}

TEST_F(MapFlowLinksTest, ClosingAPreviewCleansTheCalculationOnlyWhenThereIsOne)
{
    struct Case {
        const char* name;
        bool calculation;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"with a route calculation", true, {"clean preview"}},
        {"without one", false, {}},
    };
    for (const Case& c : cases) {
        calculation_.present = c.calculation;
        Invoke("1OnPreviewOnMap(RouteManager::IRoutePtr)", Q_ARG(RouteManager::IRoutePtr, KnownRoute(EastOfTown())));
        ASSERT_EQ(Drawn(provider(), kRoutePreviewEntry), "route preview") << c.name;
        QSignalSpy closed(map_, SIGNAL(ClosePreviewSignal()));
        g_log.clear();
        ASSERT_TRUE(QMetaObject::invokeMethod(map_, "ClosePreview"));
        EXPECT_EQ(g_log, c.log) << c.name;
        EXPECT_EQ(Drawn(provider(), kRoutePreviewEntry), "") << c.name;
        EXPECT_EQ(closed.count(), 1) << c.name;
        Invoke("1OnMap()");
    }
}

TEST_F(MapFlowLinksTest, GoOnAPreviewStartsThePreviewProvidersRouteOnlyWhenAgreed)
{
    struct Case {
        const char* name;
        bool confirms;
        bool provider;
        std::vector<std::string> log;
        bool previewLeft;
    };
    const Case cases[] = {
        {"agreed", true, true, {"confirm", "preview starts its route"}, false},
        {"declined", false, true, {"confirm"}, true},
        {"agreed, no preview provider", true, false, {"confirm", "start drawing"}, false},
    };
    for (const Case& c : cases) {
        links_->confirms = c.confirms;
        links_->makesPreview = c.provider;
        MakeMap();
        Invoke("1OnPreviewOnMap(RouteManager::IRoutePtr)", Q_ARG(RouteManager::IRoutePtr, KnownRoute(EastOfTown())));
        g_log.clear();
        Invoke("1OnPreviewGoClicked()");
        EXPECT_EQ(g_log, c.log) << c.name;
        EXPECT_EQ(Drawn(provider(), kRoutePreviewEntry), c.previewLeft ? "route preview" : "") << c.name;
        EXPECT_EQ(Preview() != nullptr, c.previewLeft) << c.name << ": back on the map";
        Invoke("1OnMap()");
    }
}

// ---- A series of points ---------------------------------------------------------------------

TEST_F(MapFlowLinksTest, ASeriesDrawsItsRouteDataAndRefreshesItOnlyWhileTheSeriesLasts)
{
    links_->dataDrawing = std::make_shared<ViewRoute>();
    // The link keeps one copy to know it by; the flow gets the other.
    std::weak_ptr<Routes::IRouteData> data = links_->routeData;
    Routes::IRouteDataPtr given = links_->routeData;
    Invoke("1OnGetMultiPointsFromMap(Routes::IRouteDataPtr)", Q_ARG(Routes::IRouteDataPtr, given));
    given.reset();
    EXPECT_EQ(Drawn(provider(), kEditedLineEntry), "edited line");
    EXPECT_EQ(data.use_count(), 1) << "the flow released the route data";

    g_log.clear();
    Invoke("1OnRoutePointAdded()");
    EXPECT_EQ(g_log, std::vector<std::string>{"refresh edited line"});

    // Once the series is over a late point changes nothing.
    Invoke("1OnAddMultiPointsCancel()");
    EXPECT_EQ(Drawn(provider(), kEditedLineEntry), "");
    g_log.clear();
    Invoke("1OnRoutePointAdded()");
    EXPECT_TRUE(g_log.empty());

    // Route data the route manager cannot draw shows nothing.
    Invoke("1OnGetMultiPointsFromMap(Routes::IRouteDataPtr)",
           Q_ARG(Routes::IRouteDataPtr, Handle<Routes::IRouteData>()));
    EXPECT_EQ(Drawn(provider(), kEditedLineEntry), "");
    Invoke("1OnAddMultiPointsCancel()");
}

// ---- Areas in another screen's widget ------------------------------------------------------

TEST_F(MapFlowLinksTest, AreasInAWidgetGetAMapControlFittedToTheRouteOrTheConvertedTrack)
{
    QWidget host(frame_);
    host.setGeometry(10, 40, 200, 150);
    host.show();
    const TMapRect box = EastOfTown();

    // A route's area.
    Invoke("1BeginShowRouteAreaOnMap(RouteManager::IRoutePtr,QWidget*)",
           Q_ARG(RouteManager::IRoutePtr, KnownRoute(box)), Q_ARG(QWidget*, &host));
    auto* control = host.findChild<CvnMapControl*>(QStringLiteral("cvnMapControl"));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), host.rect());
    EXPECT_EQ(Drawn(provider(), kAreaEntry), "route area");
    EXPECT_NEAR(ViewCentre().longitude, (box.west + box.east) / 2, 0.002);
    Invoke("1EndShowAreaOnMap()");
    EXPECT_EQ(Drawn(provider(), kAreaEntry), "");

    // A stored track's area: taken as a route, its own id drawn; the control is the same.
    // With the flag the view also takes in the position (the town, east of the track).
    struct Case {
        const char* name;
        bool flag;
        std::string drawn;
    };
    const Case cases[] = {
        {"stored", false, "track area " + std::to_string(kStoredTrack) + " mode 0"},
        {"active", true, "track area " + std::to_string(kActiveTrack) + " mode 1"},
    };
    const TMapRect trackBox{kTownLongitude - 0.016, kTownLatitude - 0.002, kTownLongitude - 0.010,
                            kTownLatitude - 0.006};
    links_->trackRoute = KnownRoute(trackBox);
    for (const Case& c : cases) {
        g_log.clear();
        Invoke("1BeginShowTrackAreaOnMap(Tracks::ITrack_Ptr,QWidget*,bool)", Q_ARG(Tracks::ITrack_Ptr, links_->track),
               Q_ARG(QWidget*, &host), Q_ARG(bool, c.flag));
        EXPECT_EQ(g_log, std::vector<std::string>{std::string("track as route, ") + (c.flag ? "active" : "stored")})
            << c.name;
        EXPECT_EQ(Drawn(provider(), kAreaEntry), c.drawn) << c.name;
        EXPECT_EQ(host.findChildren<CvnMapControl*>().size(), 1) << c.name;
        const double centre = ViewCentre().longitude;
        if (c.flag) {
            EXPECT_GT(centre, (trackBox.west + trackBox.east) / 2 + 0.002) << c.name;
            EXPECT_LT(centre, kTownLongitude + 0.002) << c.name;
        } else {
            EXPECT_NEAR(centre, (trackBox.west + trackBox.east) / 2, 0.002) << c.name;
        }
        Invoke("1EndShowAreaOnMap()");
    }

    // The two-argument form is the stored track's.
    Invoke("1BeginShowTrackAreaOnMap(Tracks::ITrack_Ptr,QWidget*)", Q_ARG(Tracks::ITrack_Ptr, links_->track),
           Q_ARG(QWidget*, &host));
    EXPECT_EQ(Drawn(provider(), kAreaEntry), cases[0].drawn);

    // Shown again from the area screens: the converted track's box with the position in it, from
    // wherever the view was.
    const double takesInPosition = (trackBox.west + kTownLongitude) / 2;
    Invoke("1OnMap()");
    EXPECT_GT(std::fabs(ViewCentre().longitude - takesInPosition), 0.004);
    g_log.clear();
    const auto* info = reinterpret_cast<const Tracks::ITrackInfo*>(&host);
    Invoke("1ReshowActiveTrackAreaOnMap(const Tracks::ITrackInfo*)", Q_ARG(const Tracks::ITrackInfo*, info));
    EXPECT_EQ(g_log, std::vector<std::string>{"track info as route"});
    EXPECT_NEAR(ViewCentre().longitude, takesInPosition, 0.002);
    Invoke("1EndShowAreaOnMap()");
}

// ---- Menu commands the route manager answers -----------------------------------------------

TEST_F(MapFlowLinksTest, RouteCommandsOfTheMenuReachTheRouteManager)
{
    // A route of three points heading for the middle one, the active track with points.
    links_->activeRoute = RouteManager::IRoutePtr(new Route(3, 1));
    links_->trackPoints = true;
    const auto backtrack = std::make_shared<ViewRoute>();
    const TMapRect box = EastOfTown();
    links_->activeBox = std::array<double, 4>{box.west, box.lat1, box.east, box.lat2};
    struct Case {
        const char* entry;
        bool listTakesRoute;
        bool backtrackBuilt;
        std::vector<std::string> log;
        bool mapShown;
    };
    const Case cases[] = {
        {"Goto Prev", true, true, {"prev point"}, true},
        {"Goto Next", true, true, {"next point"}, true},
        {"Points List", true, true, {"points list of 3 points", "points list starts"}, false},
        // A list that cannot take the route is closed and the map stays.
        {"Points List", false, true, {}, true},
        {"Backtrack", true, true, {"start backtrack"}, true},
        {"Backtrack", true, false, {}, true},
        {"Route Overview", true, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.listTakesRoute ? "" : ", refused") + (c.backtrackBuilt ? "" : ", none"));
        listTakesRoute_ = c.listTakesRoute;
        links_->backtrack = c.backtrackBuilt ? backtrack : nullptr;
        Invoke("1OnMap()");
        map_->show();
        Fix(kTownLongitude, kTownLatitude);
        Settle();
        g_log.clear();
        OpenMenu();
        Choose(QString::fromLatin1(c.entry));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(map_->isVisible(), c.mapShown);
        for (const char* instance : {"GotoRoutePtListFlow"}) {
            UIFlowMngr* list = FindFlow(QString(), QString::fromLatin1(instance));
            if (list != nullptr) {
                EXPECT_TRUE(c.listTakesRoute) << "a refusing list is not left open";
                EXPECT_TRUE(list->isVisible());
                list->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        if (std::string(c.entry) == "Route Overview") {
            const Centre centre = ViewCentre();
            EXPECT_NEAR(centre.longitude, (box.west + box.east) / 2, 0.002);
            EXPECT_NEAR(centre.latitude, (box.lat1 + box.lat2) / 2, 0.002);
        }
    }
}

TEST_F(MapFlowLinksTest, ReverseRouteOnlySaysItIsNotThere)
{
    links_->activeRoute = RouteManager::IRoutePtr(new Route(3, 1));
    QString text;
    AnswerNextBox("btnCancel", &text);
    Invoke("1OnReverseRoute()");
    EXPECT_EQ(text, QStringLiteral("This feature is not implemented yet"));
    EXPECT_TRUE(g_log.empty()) << "the route is left as it is";
    EXPECT_EQ(OpenMessageBox(), nullptr);
}

// ---- Fields ----------------------------------------------------------------------------------

// The selector opens over the regular map while another widget of the screen holds the focus,
// as the map screen does under keypad navigation: the bar takes the focus once, not over and
// over until the stack runs out.
TEST_F(MapFlowLinksTest, TheNumberOfFieldsEntryOpensTheSelectorOnTheRegularMap)
{
    Invoke("1OnPanMap()");
    auto* regular = map_->findChild<MapRegularScreen*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_TRUE(regular == nullptr || !regular->isVisible());
    Invoke("1OnNumFieldsEdit()");
    regular = map_->findChild<MapRegularScreen*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(regular, nullptr);
    EXPECT_TRUE(regular->isVisible());
    ASSERT_NE(regular->FieldsBar(), nullptr);
    EXPECT_TRUE(regular->FieldsBar()->IsSelectorOpen());
    Settle();
    EXPECT_TRUE(regular->FieldsBar()->hasFocus());
}

TEST_F(MapFlowLinksTest, TheFieldListMenuSortsTheListByGroupOrByName)
{
    Invoke("1OnChangeDataField()");
    DashboardFieldsListScr* list = map_->FieldsList();
    ASSERT_NE(list, nullptr);
    const auto names = [list] {
        QStringList out;
        for (NavFieldsListItem* row : list->Rows()) {
            auto* box = row->findChild<CvnTextBox*>(QStringLiteral("txtName"));
            out.append(box != nullptr ? box->content() : QString());
        }
        return out;
    };
    const auto byName = [](QStringList texts) {
        std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        return texts;
    };
    ASSERT_GT(names().size(), 2);

    Invoke("1OnDashboardFieldsListScreenMenu()");
    ASSERT_NE(MenuItem(QStringLiteral("Sort by Group")), nullptr);
    EXPECT_EQ(std::string(MenuItem(QStringLiteral("Sort by Group"))->Slot()), "1onNavFieldsListSortedByGroup()");
    EXPECT_EQ(std::string(MenuItem(QStringLiteral("Sort Alphabetically"))->Slot()), "1onNavFieldsListSortedByName()");
    Choose(QStringLiteral("Sort Alphabetically"));
    const QStringList sortedByName = names();
    EXPECT_EQ(sortedByName, byName(sortedByName));

    Invoke("1OnDashboardFieldsListScreenMenu()");
    Choose(QStringLiteral("Sort by Group"));
    EXPECT_NE(names(), sortedByName);
    EXPECT_EQ(names().size(), sortedByName.size());
}

// ---- The menu's icons ----------------------------------------------------------------------

TEST_F(MapFlowLinksTest, EachMenuIconIsItsPathAsWrittenAndAPathWithoutAPictureIsEmpty)
{
    // The paths as the menu writes them, the ":Icons/" form among them.
    const std::pair<const char*, const char*> cases[] = {
        {"Start New Track", ":/Icons/i_MenuIcon_Start_Trip2.mif"},
        {"Track Summary", ":/Icons/i_TripSummary.mif"},
        {"Map Options", ":/Icons/i_MenuIcon_Maps.mif"},
        {"Search Nearby", ":/Icons/i_MenuIcon_Sort&Search.mif"},
        {"Reset Trip Odometer", ":Icons/i_MenuIcon_Reset-TripOdometer.mif"},
        {"Lock Screen", ":/Icons/i_MenuIcon_LockKeypad.mif"},
    };
    OpenMenu();
    for (const auto& [entry, path] : cases) {
        SCOPED_TRACE(entry);
        ContextMenuItem* item = MenuItem(QString::fromLatin1(entry));
        ASSERT_NE(item, nullptr);
        auto* icon = item->findChild<CvnIcon*>(QStringLiteral("iconMenu"));
        ASSERT_NE(icon, nullptr);
        const QPixmap expected(QString::fromLatin1(path));
        ASSERT_FALSE(expected.isNull()) << "the stand-ins changed";
        EXPECT_FALSE(icon->image().isNull());
    }
    // A row whose path no set holds shows no icon, not another row's.
    auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
    ASSERT_NE(menu, nullptr);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_NoSuchPicture.mif")), QStringLiteral("No Picture"), nullptr,
        nullptr, 99);
    menu->UpdateGeometry();
    ContextMenuItem* bare = MenuItem(QStringLiteral("No Picture"));
    ASSERT_NE(bare, nullptr);
    auto* icon = bare->findChild<CvnIcon*>(QStringLiteral("iconMenu"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->image().isNull());
}

}  // namespace

#include "MapFlowLinksTest.moc"
