// The map flow's context menu over the town: the entries it offers in each situation (route,
// recording, a pop-up and the objects around it, model kinds, keypad navigation, the controls
// screen), the compass entry that stays open, and the commands that open other areas' flows or
// ask before they act.
#include "MapScreenFixture.h"

#include "BaseMapPopUp.h"
#include "ContextMenuItem.h"
#include "CvnList.h"
#include "CvnMapViewProvider.h"
#include "CvnTextBox.h"
#include "MapExtraProvider.h"
#include "MapFlowMngr.h"
#include "MapMenuLinks.h"
#include "MapObjectLinks.h"
#include "MapPointScreens.h"
#include "MapPreviewScreens.h"
#include "MapRouteLinks.h"
#include "MapTrackLinks.h"
#include "OpenPopups.h"
#include "RecordingSwitches.h"
#include "SettingsServices.h"
#include "SystemManager.h"
#include "TescaContextMenu.h"
#include "cvnContextMenuRows.h"
#include "TescaMainFrame.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnMapQuickInfo.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace mapscreentest;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Flows of other areas: what they were asked, as "<instance> <call>".
std::vector<std::string> g_calls;

class RecordingFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override { Note("Start"); }

private:
    // The tools area numbers its server flows: the number is left out.
    void Note(const std::string& what)
    {
        QString name = objectName();
        name.remove(QRegularExpression(QStringLiteral("[0-9]+$")));
        g_calls.push_back(name.toStdString() + " " + what);
    }

public slots:
    void initDashboardServer() { Note("initDashboardServer"); }
    void OnCtxMenuResetTripOdometer() { Note("OnCtxMenuResetTripOdometer"); }
    void OnCtxMenuResetTripTime() { Note("OnCtxMenuResetTripTime"); }
    void ShowTripSummary() { Note("ShowTripSummary"); }
    void SetPosition(double latitude, double longitude)
    {
        g_calls.push_back(objectName().toStdString() + " SetPosition " + std::to_string(latitude) + " " +
                          std::to_string(longitude));
    }
};

class Route : public RouteManager::IRoute {
public:
    int GetPointCount() const override { return static_cast<int>(points.size()); }
    int GetRouteType() const override { return RouteManager::kSavedRoute; }
    bool SaveState(int) const override { return true; }
    bool RestoreState(int) override { return true; }
    bool GetPoint(int index, PointInfo& point) const override
    {
        if (index < 0 || index >= GetPointCount())
            return false;
        point = points[static_cast<size_t>(index)];
        return true;
    }
    int GetCurrentPointIndex() const override { return current; }

    std::vector<PointInfo> points;
    int current = -1;
};

PointInfo StoredPoint(int objectType, uint32_t id)
{
    PointInfo point;
    point.objectType = objectType;
    point.objectId = id;
    return point;
}

// The route manager's and the store's sides, answering as each test sets them.
class MenuLinks : public IMapMenuLink, public IMapRouteLink, public IObjectRouteLink, public IMapTrackLink {
public:
    MenuLinks()
    {
        SetMapMenuLink(this);
        SetMapRouteLink(this);
        SetObjectRouteLink(this);
        SetMapTrackLink(this);
    }
    ~MenuLinks() override
    {
        SetMapMenuLink(nullptr);
        SetMapRouteLink(nullptr);
        SetObjectRouteLink(nullptr);
        SetMapTrackLink(nullptr);
    }

    // IMapMenuLink
    RouteManager::IRoutePtr ActiveRoute() override { return route; }
    void GotoPrevPoint() override { log.push_back("prev point"); }
    void GotoNextPoint() override { log.push_back("next point"); }
    // The route's points either side of its current one.
    bool HasPrevPoint() override { return route != nullptr && route->GetCurrentPointIndex() > 0; }
    bool HasNextPoint() override
    {
        return route != nullptr && route->GetCurrentPointIndex() >= 0 &&
               route->GetCurrentPointIndex() + 1 < route->GetPointCount();
    }
    bool ActiveRouteBounds(double box[4]) override
    {
        box[0] = box[1] = box[2] = box[3] = 0.0;
        return false;
    }
    int RouteState() override { return routeState; }
    bool CurrentRouteRefusesBacktrack() override { return refusesBacktrack; }
    bool ObjectExists(uint32_t id) override { return id == existing; }
    std::shared_ptr<IMapViewRoute> CreateBacktrackRoute() override { return nullptr; }

    // IMapRouteLink
    bool HasActiveRoute() override { return route != nullptr; }
    std::shared_ptr<IMapViewRoute> DrawingOf(const RouteManager::IRoutePtrConst&) override { return nullptr; }
    bool ConnectRouteStarted(QObject*, const char*) override { return false; }
    bool ConnectRouteStopped(QObject*, const char*) override { return false; }
    std::unique_ptr<IRoutePreviewInfo> MakeRoutePreview() override { return nullptr; }

    // IObjectRouteLink
    bool ConfirmCancelRoute() override { return true; }
    bool StartRouteToObject(const std::shared_ptr<IMapViewRoute>&) override { return false; }
    void StopRoute() override { log.push_back("stop route"); }

    // IMapTrackLink: only whether the active track holds points matters to the menu.
    bool ActiveTrackHasPoints() override { return trackPoints; }
    QString TrackName(const Tracks::ITrack_Ptr&) override { return QString(); }
    void PrepareSave(const Tracks::ITrack_Ptr&, bool) override {}
    bool SaveTrack(const Tracks::ITrack_Ptr&) override { return false; }
    Tracks::ITrack_Ptr FindStoredTrack(const MapTracks::ITracksDataProvider_Ptr&, const Tracks::ITrack_Ptr&) override
    {
        return nullptr;
    }
    std::unique_ptr<IMapNewWaypoint> CreateWaypoint(double, double, double) override { return nullptr; }

    QSharedPointer<Route> route;
    uint32_t existing = 0;
    int routeState = 0;
    bool refusesBacktrack = false;
    bool trackPoints = false;
    std::vector<std::string> log;
};

class NamedObject : public INearestObject {
public:
    QString GetName() override { return QStringLiteral("near"); }
    QPixmap GetIcon(QSize) override { return {}; }
    void Select() override {}
    QString GetDistanceText() override { return {}; }
    int GetBearingSector() override { return 0; }
};

// The pick result with a bubble for every pick and as many objects around as the test sets;
// it records the list mode and the filter the menu asked with.
class CountedPick : public cvnMapQuickInfo {
public:
    CountedPick(cvnMapQuickInfoServices services, int& nearby)
        : cvnMapQuickInfo(std::move(services)), m_nearby(nearby)
    {
    }
    int GetQuickInfoMode() override { return 1; }
    int GetQuickInfoStyle() override { return 1; }
    QList<INearestObject*>* GetNearestObjects(int filter) override
    {
        lastFilter = filter;
        m_list.clear();
        m_objects.resize(static_cast<size_t>(m_nearby));
        for (NamedObject& object : m_objects)
            m_list.append(&object);
        return &m_list;
    }
    void SetListMode(int mode) override
    {
        lastMode = mode;
        cvnMapQuickInfo::SetListMode(mode);
    }

    int lastMode = 0;
    int lastFilter = 0;

private:
    int& m_nearby;
    std::vector<NamedObject> m_objects;
    QList<INearestObject*> m_list;
};

using cvnUICoreTesting::MenuRows;

ContextMenuItem* MenuItem(const std::string& text)
{
    return cvnUICoreTesting::MenuItem(QString::fromStdString(text));
}

// The rows every menu ends with, after the track and object entries.
const Rows kSummaryRows = {
    {"Track Summary", "1OnTripSummaryClicked()"},
    {"Reset Trip Odometer", "1OnResetTripOdometer()"},
    {"Reset Trip Time", "1OnResetTripTime()"},
};

Rows Join(std::initializer_list<Rows> parts)
{
    Rows all;
    for (const Rows& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class MapFlowMenuTest : public MapScreenTest {
protected:
    void SetUp() override
    {
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        MapScreenTest::SetUp();
        recording_ = std::make_unique<providertest::RecordNode<cvnCSettingValue>>();
        recording_->SetItemsOnDemand();
        for (uint32_t id : {RecordingIds::kTripRecordingStarted, RecordingIds::kTrackRecordingPaused})
            ASSERT_EQ(cvnCManager::RegisterComponent(id, recording_.get(), providertest::KeepComponent), 0);
        g_calls.clear();
        flow_->hide();
        SetMapDisplayStateSource([] { return 1; });
        frame_ = TescaMainFrame::Instance();
        SetRootFrame(frame_);
        frame_->resize(240, 320);
        frame_->show();
        for (const char* type : {"SettingsFlow", "MapSelectionFlow", "SearchNearbyFlow", "DashboardFlow", "ToolsFlow"})
            RegisterFlowFactory(QString::fromLatin1(type), [] { return new RecordingFlow; });
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [] { return new cvnUICoreTesting::FakeMessageBoxFlow; });
        MakeMap();
    }

    void TearDown() override
    {
        CloseMenu();
        delete map_;
        map_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetRootFrame(nullptr);
        SetMapDisplayStateSource({});
        MapScreenTest::TearDown();
        SystemManager::Destroy();
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
    }

    void MakeMap()
    {
        MapFlowServices services;
        services.mapView = [this] { return provider_.get(); };
        services.pickResult = [this](CvnMapViewProvider& view) {
            view_ = std::make_unique<ProviderQuickInfoView>(view);
            cvnMapQuickInfoServices s;
            s.view = view_.get();
            s.showTracks = [] { return 0; };
            auto pick = std::make_shared<CountedPick>(s, nearby_);
            pick_ = pick.get();
            return pick;
        };
        map_ = new MapFlowMngr(std::move(services));
        map_->setObjectName(QStringLiteral("MainMapFlow"));
        map_->show();
        Fix(kTownLongitude, kTownLatitude);
    }

    // The model kind and keypad navigation for the next menu (the model's build sets its own).
    static void UseModel(int modelKind, bool keypad)
    {
        ProductConfig::ResetForTest(modelKind);
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(keypad);
    }

    static void CloseMenu()
    {
        if (QWidget* menu = OpenContextMenu())
            menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void OpenMenu()
    {
        CloseMenu();
        InvokeBySignature(map_, "1OnContextMenu()");
        Settle();
    }

    // A tap on the menu row with the text.
    void Choose(const std::string& text)
    {
        ContextMenuItem* item = MenuItem(text);
        ASSERT_NE(item, nullptr) << text;
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        Settle();
    }

    int ShownPopUps() const
    {
        int shown = 0;
        for (const BaseMapPopUp* popUp : map_->findChildren<BaseMapPopUp*>())
            shown += popUp->isHidden() ? 0 : 1;
        return shown;
    }
    // The recording switches are read at once, not subscribed: their own node answers them.
    void SetSetting(uint32_t id, bool on) { recording_->Hold(id, cvnCSettingValue(int32_t{on ? 1 : 0})); }

    std::unique_ptr<providertest::RecordNode<cvnCSettingValue>> recording_;
    TescaMainFrame* frame_ = nullptr;
    MenuLinks links_;
    int nearby_ = 0;
    std::unique_ptr<ProviderQuickInfoView> view_;
    CountedPick* pick_ = nullptr;
    MapFlowMngr* map_ = nullptr;
};

// What the menu is opened over, and the rows it then shows in order.
struct Situation {
    const char* name = "";
    int modelKind = 1;
    bool keypad = false;
    // The active route: its points' kinds (0 waypoint, 1 geocache, 2 a plain place), the current
    // one, and whether the current point's object is still stored. No points: no route.
    std::vector<int> routePoints;
    int current = 0;
    bool objectStored = true;
    bool trip = false;
    bool paused = false;
    bool trackPoints = false;
    // The screen shown: "regular", "pan", "controls"; an area screen besides it.
    const char* screen = "regular";
    bool area = false;
    // Objects around a pop-up picked on the pan screen; -1: no pop-up. A geocache pick.
    int popUpNearby = -1;
    bool geocache = false;
    int navFields = 0;
    // The map's view mode, in which the compass is not offered.
    bool viewMode = false;
    Rows rows;
    // The list mode and object filter the pop-up's rows asked with.
    int listMode = 0;
    int filter = 0;
};

TEST_F(MapFlowMenuTest, EachSituationOffersItsEntriesInOrder)
{
    const Rows start = {{"Search Nearby", "1SearchNearby()"}, {"Start New Track", "1OnStartTrip()"}};
    const Rows mapsToLock = {{"Maps", "1OnMapsEdit()"}, {"Map Options", "1OnMapOptions()"}, {"Lock Screen", "1LockScreen()"}};
    const Rows routeEnd = {{"Turn List", "1OnTurnList()"}, {"Route Options", "1OnRouteOptions()"},
                           {"Cancel Route", "1OnCancelRoute()"}, {"Route Overview", "1OnRouteOverview()"}};
    const Rows saveAndPause = {{"Save Track", "1OnStopTrip()"}, {"Pause Track", "1OnPauseTrip()"}};
    const Rows addWaypoint = {{"Add Waypoint", "1AddWaypoint()"}};

    std::vector<Situation> cases;
    {
        Situation s;
        s.name = "plain map";
        s.rows = Join({start, kSummaryRows, mapsToLock});
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "route to a stored waypoint between two points";
        s.routePoints = {2, 0, 2};
        s.current = 1;
        s.rows = Join({{{"View Details", "1Waypoint_ViewDetails(int)"}, {"Description", "1Waypoint_Description(int)"},
                        {"Goto Prev", "1OnPrevRoutePoint()"}, {"Goto Next", "1OnNextRoutePoint()"},
                        {"Points List", "1OnRoutePointsList()"}, {"Search Nearby", "1SearchNearby()"}},
                       saveAndPause, routeEnd, kSummaryRows, mapsToLock});
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "route to its first geocache, still stored";
        s.routePoints = {1, 2};
        s.rows = Join({{{"View Details", "1Geocache_ViewDetails(int)"}, {"Description", "1Geocache_Description(int)"},
                        {"Recent logs", "1Geocache_RecentLogs(int)"}, {"Hints", "1Geocache_Hints(int)"},
                        {"Found", "1Geocache_Found(int)"}, {"Not Found", "1Geocache_NotFound(int)"},
                        {"Needs Maint.", "1Geocache_NeedsMaintenance(int)"},
                        {"Add a Field Note", "1Geocache_AddFieldNote(int)"}, {"Goto Next", "1OnNextRoutePoint()"},
                        {"Points List", "1OnRoutePointsList()"}, {"Search Nearby", "1SearchNearby()"}},
                       saveAndPause, routeEnd, kSummaryRows, mapsToLock});
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "route to its last geocache, deleted from the store";
        s.routePoints = {2, 1};
        s.current = 1;
        s.objectStored = false;
        s.rows = Join({{{"Goto Prev", "1OnPrevRoutePoint()"}, {"Points List", "1OnRoutePointsList()"},
                        {"Search Nearby", "1SearchNearby()"}},
                       saveAndPause, routeEnd, kSummaryRows, mapsToLock});
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "trip recorded, track with points";
        s.trip = true;
        s.trackPoints = true;
        s.rows = Join({{{"Search Nearby", "1SearchNearby()"}}, saveAndPause, {{"Backtrack", "1OnBacktrack()"}},
                       kSummaryRows, mapsToLock});
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "trip recorded, track paused, area screen made";
        s.trip = true;
        s.paused = true;
        s.area = true;
        s.rows = Join({{{"Search Nearby", "1SearchNearby()"}, {"Save Track", "1OnSaveTrackFromAreaCalc()"},
                        {"Resume Track", "1OnResumeTrip()"}},
                       kSummaryRows, mapsToLock});
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "pop-up with nothing around";
        s.screen = "pan";
        s.popUpNearby = 0;
        s.rows = Join({addWaypoint, start, {{"GoTo", "1GoTo()"}}, kSummaryRows, mapsToLock});
        s.listMode = 7;
        s.filter = 15;
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "pop-up with one object around";
        s.screen = "pan";
        s.popUpNearby = 1;
        s.rows = Join({addWaypoint, start, {{"GoTo", "1GoToMany()"}, {"Details", "1OnDetailsClicked()"}}, kSummaryRows,
                       mapsToLock});
        s.listMode = 7;
        s.filter = 15;
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "geocache pop-up with two objects around";
        s.screen = "pan";
        s.popUpNearby = 2;
        s.geocache = true;
        s.rows = Join({addWaypoint, start,
                       {{"GoTo", "1GoToMany()"}, {"Details", "1DetailsOfMany()"}, {"Found", "1SetGeocacheFound()"}},
                       kSummaryRows, mapsToLock});
        s.listMode = 7;
        s.filter = 15;
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "geocache pop-up on model kind 2";
        s.modelKind = 2;
        s.screen = "pan";
        s.popUpNearby = 2;
        s.geocache = true;
        // Kind 2 has no maps menu and no point-of-interest search.
        s.rows = Join({addWaypoint, start, {{"GoTo", "1GoToMany()"}, {"Details", "1DetailsOfMany()"}}, kSummaryRows,
                       {{"Map Options", "1OnMapOptions()"}, {"Lock Screen", "1LockScreen()"}}});
        s.listMode = 6;
        s.filter = 15;
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "keypad navigation on a route, fields shown, track with points";
        s.keypad = true;
        s.routePoints = {2};
        s.navFields = 2;
        s.trackPoints = true;
        s.rows = Join({addWaypoint, {{"Search Nearby", "1SearchNearby()"}}, saveAndPause,
                       {{"Backtrack", "1OnBacktrack()"}, {"Turn List", "1OnTurnList()"},
                        {"Route Options", "1OnRouteOptions()"}, {"Cancel Route", "1OnCancelRoute()"},
                        {"View Dashboard", "1OnDashBoard()"}, {"Route Overview", "1OnRouteOverview()"}},
                       kSummaryRows,
                       {{"Show Compass", "1ToggleCompass(int,ContextMenuItem*)"}, {"Maps", "1OnMapsEdit()"},
                        {"Map Options", "1OnMapOptions()"}, {"Edit Nav Fields", "1OnNavFieldsEdit()"},
                        {"Edit # of Fields...", "1OnNumFieldsEdit()"},
                        {"Active Track Area", "1OnActiveTrackAreaShow()"}, {"Lock Screen", "1LockScreen()"}}});
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "controls screen, fields shown";
        s.screen = "controls";
        s.navFields = 2;
        s.rows = Join({addWaypoint, start, kSummaryRows,
                       {{"Show Compass", "1ToggleCompass(int,ContextMenuItem*)"}, {"Maps", "1OnMapsEdit()"},
                        {"Map Options", "1OnMapOptions()"}, {"Edit # of Fields...", "1OnNumFieldsEdit()"},
                        {"Lock Screen", "1LockScreen()"}}});
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "controls screen in view mode";
        s.screen = "controls";
        s.viewMode = true;
        s.rows = Join({addWaypoint, start, kSummaryRows,
                       {{"Maps", "1OnMapsEdit()"}, {"Map Options", "1OnMapOptions()"},
                        {"Edit # of Fields...", "1OnNumFieldsEdit()"}, {"Lock Screen", "1LockScreen()"}}});
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "model kind 3 with keypad, track with points, trip recorded, area screen made";
        s.modelKind = 3;
        s.keypad = true;
        s.trip = true;
        s.trackPoints = true;
        s.area = true;
        s.rows = {{"Add Waypoint", "1AddWaypoint()"},
                  {"Search Nearby", "1SearchNearby()"},
                  {"Stop & Save Track", "1OnSaveTrackFromAreaCalc()"},
                  {"Pause Track", "1OnPauseTrip()"},
                  {"Trip Summary", "1OnTripSummaryClicked()"},
                  {"Reset Trip Odometer", "1OnResetTripOdometer()"},
                  {"Reset Trip Time", "1OnResetTripTime()"},
                  {"Show Compass", "1ToggleCompass(int,ContextMenuItem*)"},
                  {"Maps", "1OnMapsEdit()"},
                  {"Map Options", "1OnMapOptions()"},
                  {"Edit # of Fields...", "1OnNumFieldsEdit()"},
                  {"Lock Screen", "1LockScreen()"}};
        cases.push_back(s);
    }
    {
        Situation s;
        s.name = "model kind 3 without a trip";
        s.modelKind = 3;
        s.rows = {{"Add Waypoint", "1AddWaypoint()"},
                  {"Search Nearby", "1SearchNearby()"},
                  {"Start Track", "1OnStartTrip()"},
                  {"Trip Summary", "1OnTripSummaryClicked()"},
                  {"Reset Trip Odometer", "1OnResetTripOdometer()"},
                  {"Reset Trip Time", "1OnResetTripTime()"},
                  {"Show Compass", "1ToggleCompass(int,ContextMenuItem*)"},
                  {"Maps", "1OnMapsEdit()"},
                  {"Map Options", "1OnMapOptions()"},
                  {"Edit # of Fields...", "1OnNumFieldsEdit()"},
                  {"Lock Screen", "1LockScreen()"}};
        s.keypad = true;
        cases.push_back(s);
    }

    const uint32_t objectId = 0x51;
    for (const Situation& c : cases) {
        CloseMenu();
        delete map_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UseModel(c.modelKind, c.keypad);
        MakeMap();
        SetSetting(RecordingIds::kTripRecordingStarted, c.trip);
        SetSetting(RecordingIds::kTrackRecordingPaused, c.paused);
        links_.trackPoints = c.trackPoints;
        links_.routeState = 2;
        links_.route.reset();
        if (!c.routePoints.empty()) {
            links_.route = QSharedPointer<Route>::create();
            for (int kind : c.routePoints)
                links_.route->points.push_back(StoredPoint(kind, objectId));
            links_.route->current = c.current;
        }
        links_.existing = c.objectStored ? objectId : 0;
        IMapExtraProvider* extras = nullptr;
        InvokeBySignature(map_, "1QueryInterface(IMapExtraProvider**)", Q_ARG(IMapExtraProvider**, &extras));
        ASSERT_NE(extras, nullptr);
        extras->SetNavFieldsCount(c.navFields);
        if (c.viewMode)
            extras->ViewModeOn();
        else
            extras->ViewModeOff();

        const std::string screen = c.screen;
        if (screen == "controls")
            InvokeBySignature(map_, "1OnRegularScreenClick(QPoint)", Q_ARG(QPoint, QPoint(120, 160)));
        else if (screen == "pan")
            InvokeBySignature(map_, "1OnPanMap()");
        else
            InvokeBySignature(map_, "1OnMap()");
        Settle();
        if (c.area)
            new MapAreaScreen(map_, map_);
        nearby_ = std::max(c.popUpNearby, 0);
        if (c.popUpNearby >= 0) {
            InvokeBySignature(map_, "1OnPanScreenClick(QPoint)", Q_ARG(QPoint, QPoint(120, 160)));
            Settle();
            ASSERT_NE(map_->PickResult(), nullptr) << c.name;
            if (c.geocache)
                map_->PickResult()->kind = cvnMapQuickInfo::kGeocache;
        }

        OpenMenu();
        const Rows rows = MenuRows(map_);
        EXPECT_EQ(rows, c.rows) << c.name;
        if (c.popUpNearby >= 0) {
            EXPECT_EQ(pick_->lastMode, c.listMode) << c.name;
            EXPECT_EQ(pick_->lastFilter, c.filter) << c.name;
            EXPECT_FALSE(pick_->IncludesPointOnMap()) << c.name;
        }
        // The object entries carry the route point's object.
        if (ContextMenuItem* first = MenuItem("View Details")) {
            EXPECT_EQ(first->Id(), int(objectId)) << c.name;
        }
    }
}

TEST_F(MapFlowMenuTest, TheCompassEntryStaysOpenAndNamesTheNextAction)
{
    UseModel(1, true);
    CloseMenu();
    delete map_;
    MakeMap();
    InvokeBySignature(map_, "1OnMap()");
    Settle();
    IMapExtraProvider* extras = nullptr;
    InvokeBySignature(map_, "1QueryInterface(IMapExtraProvider**)", Q_ARG(IMapExtraProvider**, &extras));
    ASSERT_NE(extras, nullptr);
    extras->SetCompassShown(false);

    OpenMenu();
    QWidget* menu = OpenContextMenu();
    SaveScreen(*host_, QStringLiteral("MapFlowMenu_keypad"));
    Choose("Show Compass");
    EXPECT_EQ(OpenContextMenu(), menu);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(extras->IsCompassShown());
    EXPECT_NE(MenuItem("Hide Compass"), nullptr);
    EXPECT_EQ(MenuItem("Show Compass"), nullptr);

    Choose("Hide Compass");
    EXPECT_EQ(OpenContextMenu(), menu);
    EXPECT_FALSE(extras->IsCompassShown());
    EXPECT_NE(MenuItem("Show Compass"), nullptr);
}

TEST_F(MapFlowMenuTest, SettingsAndMapsEntriesOpenTheirFlowsByInstanceAndHideTheMap)
{
    struct Case {
        const char* entry;
        const char* call;
    };
    const Case cases[] = {
        {"Map Options", "MainSettingsFlow MainMapFlow ProfileEditMapOptionsScreen Start"},
        {"Route Options", "MainSettingsFlow MainMapFlow SettingsRouteOptionsScreen Start"},
        {"Maps", "MainMapSelFlow Start"},
    };
    links_.route = QSharedPointer<Route>::create();
    links_.route->points.push_back(StoredPoint(2, 0));
    for (const Case& c : cases) {
        g_calls.clear();
        map_->show();
        InvokeBySignature(map_, "1OnMap()");
        OpenMenu();
        Choose(c.entry);
        EXPECT_EQ(g_calls, std::vector<std::string>{c.call}) << c.entry;
        EXPECT_FALSE(map_->isVisible()) << c.entry;
        EXPECT_EQ(OpenContextMenu(), nullptr) << c.entry;
    }
    // The map selection comes back by its back event: closed, the map shown again.
    UIFlowMngr* maps = FindFlow(QString(), QStringLiteral("MainMapSelFlow"));
    ASSERT_NE(maps, nullptr);
    emit maps->BackEvent(maps);
    Settle();
    EXPECT_TRUE(map_->isVisible());
}

// The resets ask through the dashboard, which stays hidden behind its question over the map; the
// summary is the tools area's, and its way back shows the map.
TEST_F(MapFlowMenuTest, ResetsGoThroughTheDashboardAndTheSummaryThroughTheTools)
{
    struct Case {
        const char* entry;
        std::vector<std::string> calls;
        bool mapShown;
    };
    const Case cases[] = {
        {"Reset Trip Odometer", {"MainDashboardFlow initDashboardServer", "MainDashboardFlow OnCtxMenuResetTripOdometer"},
         true},
        {"Reset Trip Time", {"MainDashboardFlow initDashboardServer", "MainDashboardFlow OnCtxMenuResetTripTime"}, true},
        {"Track Summary", {"ToolsUIServer ShowTripSummary"}, false},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        map_->show();
        InvokeBySignature(map_, "1OnMap()");
        OpenMenu();
        Choose(c.entry);
        EXPECT_EQ(g_calls, c.calls) << c.entry;
        EXPECT_EQ(map_->isVisible(), c.mapShown) << c.entry;
    }
    UIFlowMngr* dashboard = FindFlow(QString(), QStringLiteral("MainDashboardFlow"));
    ASSERT_NE(dashboard, nullptr);
    EXPECT_FALSE(dashboard->isVisible());
    UIFlowMngr* tools = GetTopVisibleFlow();
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->objectName().startsWith(QStringLiteral("ToolsUIServer")));
    emit tools->BackEvent(tools);
    Settle();
    EXPECT_TRUE(map_->isVisible());
}

TEST_F(MapFlowMenuTest, CancelRouteAsksAndStopsTheRouteOnlyOnYes)
{
    struct Case {
        const char* button;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"btnNo", {}},
        {"btnYes", {"stop route"}},
    };
    links_.route = QSharedPointer<Route>::create();
    links_.route->points.push_back(StoredPoint(2, 0));
    InvokeBySignature(map_, "1OnMap()");
    for (const Case& c : cases) {
        links_.log.clear();
        OpenMenu();
        if (std::string(c.button) == "btnYes")
            SaveScreen(*host_, QStringLiteral("MapFlowMenu_route"));
        QString question;
        AnswerNextBox(c.button, &question);
        Choose("Cancel Route");
        EXPECT_EQ(question, QStringLiteral("Cancel Route?")) << c.button;
        EXPECT_EQ(links_.log, c.log) << c.button;
        EXPECT_EQ(OpenMessageBox(), nullptr) << c.button;
    }
}

TEST_F(MapFlowMenuTest, SearchNearbyHandsThePopUpsPositionLatitudeFirstAndHidesTheMap)
{
    nearby_ = 0;
    InvokeBySignature(map_, "1OnPanMap()");
    Settle();
    InvokeBySignature(map_, "1OnPanScreenClick(QPoint)", Q_ARG(QPoint, QPoint(60, 80)));
    Settle();
    ASSERT_NE(map_->PickResult(), nullptr);
    double latitude = 0.0;
    double longitude = 0.0;
    map_->PickResult()->GetPositionPair(latitude, longitude);
    ASSERT_NE(latitude, longitude);
    OpenMenu();
    SaveScreen(*host_, QStringLiteral("MapFlowMenu_popup"));
    Choose("Search Nearby");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"MainSearchNearbyFlow SetPosition " + std::to_string(latitude) + " " +
                                                     std::to_string(longitude),
                                                 "MainSearchNearbyFlow Start"}));
    EXPECT_FALSE(map_->isVisible());
    UIFlowMngr* search = FindFlow(QString(), QStringLiteral("MainSearchNearbyFlow"));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    // Back: the search closed, the map shown again.
    emit search->BackEvent(search);
    Settle();
    EXPECT_TRUE(map_->isVisible());
}

TEST_F(MapFlowMenuTest, EditNavFieldsClosesThePopUpAndTellsTheScreensOnce)
{
    UseModel(1, true);
    CloseMenu();
    delete map_;
    MakeMap();
    InvokeBySignature(map_, "1OnMap()");
    Settle();
    QSignalSpy edits(map_, &MapFlowMngr::EditNavFields);
    InvokeBySignature(map_, "1OnPanScreenClick(QPoint)", Q_ARG(QPoint, QPoint(120, 160)));
    Settle();
    ASSERT_EQ(ShownPopUps(), 1);
    InvokeBySignature(map_, "1OnNavFieldsEdit()");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(ShownPopUps(), 0);
}

// A flow that goes while its menu is open is not called back by the menu's going (the menu
// gives the keys back to the map when it goes).
TEST_F(MapFlowMenuTest, AFlowGoingWithItsMenuOpenIsNotCalledBack)
{
    OpenMenu();
    ASSERT_NE(OpenContextMenu(), nullptr);
    delete map_;
    map_ = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenContextMenu(), nullptr);
}

}  // namespace

#include "MapFlowMenuTest.moc"

