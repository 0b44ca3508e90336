// The map flow over the town and the main frame: persistence, one map screen at a time, the
// providers it answers for, the panned view kept while hidden and across a reload, the long
// presses that lead to the main menu, zoom, the destination highlight, a reload under an open
// nearest-objects list, and the signature texts other areas use.
#include "MapScreenDrive.h"

#include "CSunMoonProvider.h"
#include "CompassDataProvider.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnMapControl.h"
#include "CvnMapViewProvider.h"
#include "DashboardNavFieldsPages.h"
#include "IMapQuickInfo.h"
#include "IRoutePreviewInfo.h"
#include "LockScreen.h"
#include "MapExtraProvider.h"
#include "MapFlowMngr.h"
#include "MapOverlays.h"
#include "MapPointScreens.h"
#include "MapPreviewScreens.h"
#include "MapRouteLinks.h"
#include "MapServiceLinks.h"
#include "NearestObjectsListScreen.h"
#include "RegularMapScreen.h"
#include "SettingsAccessors.h"
#include "SystemManager.h"
#include "TescaMainFrame.h"
#include "TurnListScreen.h"
#include "VehicleInfoProvider.h"
#include "cvnDataIDs.h"
#include "cvnMapQuickInfo.h"
#include "cvnOffRoadGuidanceData.h"

#include <QAbstractButton>
#include <QMetaMethod>
#include <QPointer>

#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace mapscreentest;

// What the recording flows were asked, by "<instance> <slot>".
std::vector<std::string> g_calls;

// A flow of another area: it records its start and the slots the map flow calls on it.
class RecordingFlow : public UIFlowMngr {
    Q_OBJECT
public:
    // exclusive: its start hides every other flow, as the main menu's does.
    explicit RecordingFlow(bool exclusive = false) : m_exclusive(exclusive) {}
    void Start() override
    {
        Note("Start");
        if (m_exclusive)
            HideAllExceptThis();
    }

public slots:
    void CloseAll() { Note("CloseAll"); }
    void ShowMainScreen() { Note("ShowMainScreen"); }
    void ShowOneTouch() { Note("ShowOneTouch"); }

private:
    void Note(const char* what) { g_calls.push_back(objectName().toStdString() + " " + what); }
    bool m_exclusive;
};

// The map manager's two reload signals.
class ReloadingMaps : public QObject {
    Q_OBJECT
signals:
    void MapsReloading();
    void MapsReloaded();
};

class OneStopRoute : public IMapViewRoute {
public:
    int Kind() const override { return 0; }
    bool FollowedTrack(uint32_t&) const override { return false; }
    std::vector<StorePoint> PointList() const override { return {}; }
};

class PlainPreview : public IRoutePreviewInfo {
public:
    bool ConnectDistance(QObject*, const char*) override { return true; }
    bool ConnectAddInfo(QObject*, const char*) override { return true; }
    bool ConnectDescription(QObject*, const char*) override { return true; }
    bool ConnectName(QObject*, const char*) override { return true; }
    bool ConnectDestIcon(QObject*, const char*, int, int) override { return true; }
};

// The route manager as the flow sees it: a route is active once started; every route draws as
// the same go-to.
class RouteLinkDouble : public IMapRouteLink {
public:
    bool HasActiveRoute() override { return active; }
    std::shared_ptr<IMapViewRoute> DrawingOf(const RouteManager::IRoutePtrConst&) override { return drawing; }
    bool ConnectRouteStarted(QObject*, const char* slot) override { return Note(slot); }
    bool ConnectRouteStopped(QObject*, const char* slot) override { return Note(slot); }
    std::unique_ptr<IRoutePreviewInfo> MakeRoutePreview() override { return std::make_unique<PlainPreview>(); }

    bool active = false;
    std::shared_ptr<IMapViewRoute> drawing = std::make_shared<OneStopRoute>();
    std::vector<std::string> connected;

private:
    bool Note(const char* slot)
    {
        connected.emplace_back(slot);
        return true;
    }
};

class MapFlowTest : public MapScreenTest {
protected:
    void SetUp() override
    {
        MapScreenTest::SetUp();
        g_calls.clear();
        // A provider whose active route is what the flow gave it, at the town's centre.
        MapViewProviderServices services = townviewtest::QuietTownServices(*town_);
        services.hasActiveRoute = [this] { return provider_->ActiveRoute() != nullptr; };
        services.activeRoutePoint = [this](double& longitude, double& latitude) {
            longitude = kTownLongitude;
            latitude = kTownLatitude;
            return provider_->ActiveRoute() != nullptr;
        };
        provider_ = std::make_unique<CvnMapViewProvider>(QRect(0, 0, 240, 320), services);
        ASSERT_NE(provider_->MapDraw(), nullptr);
        plain_.Dress(*provider_->MapDraw(), scene_);
        flow_->view = provider_.get();
        flow_->hide();

        frame_ = TescaMainFrame::Instance();
        SetRootFrame(frame_);
        frame_->resize(240, 320);
        frame_->show();
        for (const char* type : {"WptFlow", "MessageBoxFlow", "DashboardFlow"})
            RegisterFlowFactory(QString::fromLatin1(type), [] { return new RecordingFlow; });
        RegisterFlowFactory(QStringLiteral("MainMenuFlow"), [] { return new RecordingFlow(true); });
        SetMapManagerObject(&maps_);
        SetMapRouteLink(&routes_);
        map_ = MakeFlow({});
        Fix(kTownLongitude, kTownLatitude);
    }

    void TearDown() override
    {
        delete map_;
        map_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMapRouteLink(nullptr);
        SetMapManagerObject(nullptr);
        SetRootFrame(nullptr);
        MapScreenTest::TearDown();
        SystemManager::Destroy();
    }

    MapFlowMngr* MakeFlow(MapFlowServices services)
    {
        services.mapView = [this] { return provider_.get(); };
        auto* flow = new MapFlowMngr(std::move(services));
        flow->setObjectName(QStringLiteral("MainMapFlow"));
        return flow;
    }

    bool Invoke(const char* signature, QGenericArgument a0 = QGenericArgument())
    {
        const bool done = InvokeBySignature(map_, signature, a0);
        Settle();
        return done;
    }

    // The flow's screens that show now, by class.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (const TescaBaseScreen* screen : map_->findChildren<TescaBaseScreen*>(Qt::FindDirectChildrenOnly)) {
            if (screen->isVisible())
                shown.emplace_back(screen->metaObject()->className());
        }
        return shown;
    }

    template <class Screen>
    Screen* Child() const
    {
        return map_->findChild<Screen*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Panned somewhere else than the position, hidden by another flow's exclusive show, the view
    // follows the position again; the return restores it.
    // Where the view's centre lies on the screen now.
    QPoint CentreOf(const View& view)
    {
        EnginePoint point;
        draw().GeoToScreen(&point, view.longitude, view.latitude);
        return QPoint(point.x, point.y);
    }
    // The provider reads its centre in its view rectangle, the renderer puts a centre in its
    // window: a few pixels apart.
    void ExpectSameView(const View& view, const View& expected)
    {
        EXPECT_LE((CentreOf(view) - CentreOf(expected)).manhattanLength(), 6);
        EXPECT_EQ(view.zoom, expected.zoom);
    }
    UIFlowMngr* MainMenu() const { return FindFlow(QString(), QStringLiteral("Main_MainMenuFlow")); }

    // Panned away from the position, then off to the main menu, whose start hides the map
    // flow; meanwhile the view goes back to the position.
    View PanAndLeaveForTheMenu()
    {
        Invoke("1OnPanMap()");
        provider().OnCursorMoved();
        provider().CenterOn(kTownLongitude + 0.004, kTownLatitude - 0.003, provider().LowestZoomLevel() + 2);
        const View panned = ViewNow();
        Invoke("1OnMainMenu()");
        EXPECT_NE(MainMenu(), nullptr);
        EXPECT_FALSE(map_->isVisible());
        EXPECT_TRUE(map_->HasSavedView());
        provider().EndPanMode();
        provider().CenterOn(kTownLongitude, kTownLatitude, provider().LowestZoomLevel());
        EXPECT_NE(ViewNow().zoom, panned.zoom);
        return panned;
    }
    void ReturnRestoresOn(const std::string& panScreen)
    {
        const View panned = PanAndLeaveForTheMenu();
        Invoke("1OnBackEvent(UIFlowMngr*)", Q_ARG(UIFlowMngr*, MainMenu()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MainMenu(), nullptr) << "the menu is closed";
        EXPECT_TRUE(map_->isVisible());
        ExpectSameView(ViewNow(), panned);
        EXPECT_EQ(Shown(), std::vector<std::string>{panScreen});
        EXPECT_FALSE(map_->HasSavedView()) << "restored once";
    }

    TescaMainFrame* frame_ = nullptr;
    ReloadingMaps maps_;
    RouteLinkDouble routes_;
    MapFlowMngr* map_ = nullptr;
};

using KeypadMapFlowTest = Keypad<MapFlowTest>;

// ---- Persistence and screens.

TEST_F(MapFlowTest, AnExclusiveShowOfAnotherFlowOnlyHidesTheMapFlowAndItsScreens)
{
    map_->Start();
    Settle();
    QPointer<MapRegularScreen> regular = Child<MapRegularScreen>();
    ASSERT_FALSE(regular.isNull());
    QPointer<MapFlowMngr> map = map_;

    ShowFlowExclusive(QStringLiteral("WptFlow"), QStringLiteral("Waypoints"));
    Settle();
    ASSERT_FALSE(map.isNull());
    EXPECT_TRUE(map_->IsAlive());
    EXPECT_FALSE(map_->isVisible());
    EXPECT_FALSE(regular.isNull()) << "the screens survive";
    EXPECT_EQ(GetOrCreateFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow"), false), map_)
        << "found again by its instance name";

    // Back from the other flow: it is closed, the same screen shows again.
    Invoke("1OnBackEvent(UIFlowMngr*)",
           Q_ARG(UIFlowMngr*, FindFlow(QStringLiteral("WptFlow"), QStringLiteral("Waypoints"))));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindFlow(QString(), QStringLiteral("Waypoints")), nullptr);
    EXPECT_TRUE(map_->isVisible());
    EXPECT_EQ(Shown(), std::vector<std::string>{"MapRegularScreen"});
    EXPECT_EQ(Child<MapRegularScreen>(), regular.data());
}

TEST_F(MapFlowTest, EveryStepShowsOneScreenAndAClosedScreenIsMadeAnew)
{
    struct Step {
        const char* slot;
        std::string shown;
    };
    const std::vector<Step> steps = {
        {"1OnMap()", "MapRegularScreen"},
        {"1OnPanMap()", "MapPanScreen"},
        {"1OnMap()", "MapRegularScreen"},
        {"1OnRegularScreenClick(QPoint)", "MapControlsScreen"},
        {"1OnControlsScreenClick()", "MapRegularScreen"},
        {"1OnChangeDataField()", "DashboardFieldsListScr"},
        {"1onFieldsListBack()", "MapRegularScreen"},
        {"1OnChangeDataField()", "DashboardFieldsListScr"},
        {"1CloseNavFieldsListAndShowMap()", "MapRegularScreen"},
        {"1OnTurnList()", "TurnListScreen"},
        {"1OnTurnListBack()", "MapRegularScreen"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(Invoke(step.slot, Q_ARG(QPoint, QPoint(120, 160)))) << step.slot;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Shown(), std::vector<std::string>{step.shown}) << step.slot;
    }
    EXPECT_EQ(map_->FieldsList(), nullptr) << "the field list is forgotten when the map shows";
    EXPECT_EQ(Child<TurnListScreen>(), nullptr);

    // A turn list that is not there: the back slot leaves the screen as it is.
    Invoke("1OnPanMap()");
    Invoke("1OnTurnListBack()");
    EXPECT_EQ(Shown(), std::vector<std::string>{"MapPanScreen"});

    QPointer<MapRegularScreen> closed = Child<MapRegularScreen>();
    closed->close();
    Invoke("1OnMap()");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    ASSERT_NE(Child<MapRegularScreen>(), nullptr);
    EXPECT_EQ(Shown(), std::vector<std::string>{"MapRegularScreen"});
    SaveScreen(*frame_, QStringLiteral("MapFlowMngr_regular"));
}

TEST_F(KeypadMapFlowTest, WithKeypadNavigationPanningAndTapsKeepTheRegularScreen)
{
    for (const char* slot : {"1OnMap()", "1OnPanMap()", "1OnRegularScreenClick(QPoint)"}) {
        ASSERT_TRUE(Invoke(slot, Q_ARG(QPoint, QPoint(120, 160)))) << slot;
        EXPECT_EQ(Shown(), std::vector<std::string>{"MapRegularScreen"}) << slot;
    }
}

TEST_F(MapFlowTest, OtherFlowsThatDoNotExistLeaveTheMapShown)
{
    RegisterFlowFactory(QStringLiteral("MainMenuFlow"), nullptr);
    RegisterFlowFactory(QStringLiteral("DashboardFlow"), nullptr);
    Invoke("1OnMap()");
    for (const char* slot : {"1OnMainMenu()", "1OnPressBack()", "1OnDashBoard()", "1OnOneTouch()"}) {
        ASSERT_TRUE(Invoke(slot)) << slot;
        EXPECT_EQ(Shown(), std::vector<std::string>{"MapRegularScreen"}) << slot;
        EXPECT_TRUE(map_->isVisible()) << slot;
    }
}

TEST_F(MapFlowTest, AOneTouchMenuOpensInPlaceOfTheMapAndItsBackReturnsOnce)
{
    RegisterFlowFactory(QStringLiteral("OneTouchFlow"), [] { return new RecordingFlow; });
    Invoke("1OnMap()");
    ASSERT_TRUE(Invoke("1OnOneTouch()"));
    UIFlowMngr* oneTouch = FindFlow(QString(), QStringLiteral("MainOneTouchFlow"));
    ASSERT_NE(oneTouch, nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>{"MainOneTouchFlow ShowOneTouch"});  // made, not started
    EXPECT_TRUE(oneTouch->isVisible());
    EXPECT_FALSE(map_->isVisible());

    oneTouch->SendBackEvent();
    Settle();
    EXPECT_TRUE(map_->isVisible());
    EXPECT_EQ(Shown(), std::vector<std::string>{"MapRegularScreen"});
    // The way back was undone with it: a later back of the one-touch flow leaves the map alone.
    map_->hide();
    oneTouch->SendBackEvent();
    Settle();
    EXPECT_FALSE(map_->isVisible());
    RegisterFlowFactory(QStringLiteral("OneTouchFlow"), nullptr);
}

TEST_F(MapFlowTest, TheDashboardComesBackToTheRegularScreenAndIsClosed)
{
    Invoke("1OnPanMap()");
    Invoke("1OnDashBoard()");
    UIFlowMngr* dashboard = FindFlow(QString(), QStringLiteral("MainDashboardFlow"));
    ASSERT_NE(dashboard, nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>{"MainDashboardFlow Start"});
    EXPECT_TRUE(Shown().empty());
    // A second opening connects the way back once.
    Invoke("1OnDashBoard()");

    dashboard->SendBackEvent();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindFlow(QString(), QStringLiteral("MainDashboardFlow")), nullptr);
    EXPECT_EQ(Shown(), std::vector<std::string>{"MapRegularScreen"});
}

// ---- Queries.

TEST_F(MapFlowTest, QueriesAnswerTheFlowsProvidersAndNullForWhatIsMissing)
{
    MapFlowServices missing;
    missing.compass = [] { return std::unique_ptr<CompassDataProvider>(); };
    missing.sunMoon = [] { return std::unique_ptr<CSunMoonProvider>(); };
    missing.extras = [] { return std::unique_ptr<MapExtraProvider>(); };
    missing.vehicleInfo = [] { return std::unique_ptr<VehicleInfoProvider>(); };
    MapFlowMngr* bare = MakeFlow(std::move(missing));
    // Set apart from every real answer.
    static int s_marker;
    void* const untouched = &s_marker;
#define MAP_FLOW_ASK(Type)                                                                        \
    [untouched](QObject* flow) -> void* {                                                         \
        Type* out = static_cast<Type*>(untouched);                                                \
        if (!InvokeBySignature(flow, "1QueryInterface(" #Type "**)", Q_ARG(Type**, &out)))        \
            return nullptr;                                                                       \
        return out;                                                                               \
    }
    struct Case {
        const char* what;
        std::function<void*(QObject*)> ask;
        bool full;  // the answer of the full flow is not null
        bool bare;
    };
    const std::vector<Case> cases = {
        {"ICompassDataProvider", MAP_FLOW_ASK(ICompassDataProvider), true, false},
        {"ISunMoonProvider", MAP_FLOW_ASK(ISunMoonProvider), true, false},
        {"IMapViewProvider", MAP_FLOW_ASK(IMapViewProvider), true, true},
        {"IMapExtraProvider", MAP_FLOW_ASK(IMapExtraProvider), true, false},
        {"INearestObjectsProvider before a pick", MAP_FLOW_ASK(INearestObjectsProvider), false, false},
        {"IRoutePreviewInfo", MAP_FLOW_ASK(IRoutePreviewInfo), true, true},
        {"IPlayTrackManager without a replay", MAP_FLOW_ASK(IPlayTrackManager), false, false},
        {"ICommonSettings", MAP_FLOW_ASK(ICommonSettings), true, true},
        {"ISystemSettings", MAP_FLOW_ASK(ISystemSettings), true, true},
    };
#undef MAP_FLOW_ASK
    for (const Case& c : cases) {
        void* const full = c.ask(map_);
        void* const missing = c.ask(bare);
        EXPECT_NE(full, untouched) << c.what;
        EXPECT_NE(missing, untouched) << c.what;
        EXPECT_EQ(full != nullptr, c.full) << c.what;
        EXPECT_EQ(missing != nullptr, c.bare) << c.what;
    }
    ICommonSettings* common = nullptr;
    InvokeBySignature(map_, "1QueryInterface(ICommonSettings**)", Q_ARG(ICommonSettings**, &common));
    EXPECT_EQ(common, GetCommonSettings());

    // The vehicle information leaves the variable alone when it is missing.
    IVehicleInfo* vehicle = static_cast<IVehicleInfo*>(untouched);
    ASSERT_TRUE(InvokeBySignature(bare, "1QueryInterface(IVehicleInfo**)", Q_ARG(IVehicleInfo**, &vehicle)));
    EXPECT_EQ(vehicle, untouched);
    ASSERT_TRUE(InvokeBySignature(map_, "1QueryInterface(IVehicleInfo**)", Q_ARG(IVehicleInfo**, &vehicle)));
    EXPECT_NE(vehicle, untouched);
    EXPECT_NE(vehicle, nullptr);
    delete bare;
}

TEST_F(MapFlowTest, TheFieldTypesComeFromTheRegularScreensBarAndAreLeftAloneWithoutIt)
{
    using Types = QVector<CvnDataFieldUtility::TDataType>;
    Types types{CvnDataFieldUtility::TDataType(40)};
    ASSERT_TRUE(InvokeBySignature(map_, "1QueryInterface(QVector<CvnDataFieldUtility::TDataType>*)",
                                  Q_ARG(Types*, &types)));
    EXPECT_EQ(types, Types{CvnDataFieldUtility::TDataType(40)});

    // Three fields in the bar, by the flow's own map extras: two typed, one without a type.
    IMapExtraProvider* extras = nullptr;
    ASSERT_TRUE(InvokeBySignature(map_, "1QueryInterface(IMapExtraProvider**)", Q_ARG(IMapExtraProvider**, &extras)));
    ASSERT_NE(extras, nullptr);
    extras->SetNavFieldsCount(3);
    Invoke("1OnMap()");
    CvnDashboardDataFieldsBar* bar = Child<MapRegularScreen>()->findChild<CvnDashboardDataFieldsBar*>();
    ASSERT_NE(bar, nullptr);
    bar->SetFieldType(0, CvnDataFieldUtility::Elevation);
    bar->SetFieldType(1, CvnDataFieldUtility::kLastType);
    bar->SetFieldType(2, -1);
    ASSERT_EQ(bar->GetFieldTypes(), (QList<int>{CvnDataFieldUtility::Elevation, CvnDataFieldUtility::kLastType, -1}));
    InvokeBySignature(map_, "1QueryInterface(QVector<CvnDataFieldUtility::TDataType>*)", Q_ARG(Types*, &types));
    EXPECT_EQ(types, (Types{CvnDataFieldUtility::Elevation, CvnDataFieldUtility::AvgTimeToFind}));
}

// ---- The panned view.

TEST_F(MapFlowTest, HiddenWhilePannedTheBackEventRestoresTheViewOnThePanScreen)
{
    ReturnRestoresOn("MapPanScreen");
}

TEST_F(KeypadMapFlowTest, HiddenWhilePannedTheBackEventRestoresTheViewOnTheRegularScreen)
{
    ReturnRestoresOn("MapRegularScreen");
}

TEST_F(MapFlowTest, HiddenWhileNotPannedNothingIsSavedAndTheMapFollowsThePosition)
{
    Invoke("1OnMap()");
    ShowFlowExclusive(QStringLiteral("WptFlow"), QStringLiteral("Waypoints"));
    EXPECT_FALSE(map_->HasSavedView());
}

TEST_F(MapFlowTest, AReloadWhileHiddenRestoresTheSavedViewAtOnceAndTheReturnFindsNothingSaved)
{
    const View panned = PanAndLeaveForTheMenu();
    emit maps_.MapsReloading();
    emit maps_.MapsReloaded();
    ExpectSameView(ViewNow(), panned);
    EXPECT_FALSE(map_->HasSavedView());

    // Nothing saved: the return ends pan mode and shows the regular screen.
    Invoke("1OnBackEvent(UIFlowMngr*)", Q_ARG(UIFlowMngr*, MainMenu()));
    EXPECT_TRUE(map_->isVisible());
    EXPECT_EQ(Shown(), std::vector<std::string>{"MapRegularScreen"});
}

// The home state and a cancel let go of a centre the flow asked for (the view no longer keeps
// that point under the cursor), and the position stays followed as the routing method says:
// on a road route the dead-reckoned position on the timer, else each fix.
TEST_F(MapFlowTest, HomeAndCancelReleaseTheHeldCentreAndKeepTheWayThePositionIsFollowed)
{
    const uint32_t routingMethod = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ROUTING_METHOD);
    for (const int32_t method : {1, 0}) {
        SCOPED_TRACE(method);
        ASSERT_TRUE(townviewtest::Deliver(provider(), routingMethod, cvnCSettingValue(method)));
        const bool byTimer = method != 0;
        ASSERT_EQ(provider().IsFollowingByTimer(), byTimer);
        for (const char* slot : {"1OnMap()", "1OnCancel()"}) {
            SCOPED_TRACE(slot);
            provider().SetCursorAnchor(40, 60, kTownLongitude, kTownLatitude);
            ASSERT_TRUE(provider().IsCursorMode());
            Invoke(slot);
            EXPECT_FALSE(provider().IsCursorMode());
            EXPECT_EQ(provider().IsFollowingByTimer(), byTimer);
            map_->show();
        }
    }
}

TEST_F(MapFlowTest, TheHomeStateForgetsTheSavedView)
{
    Invoke("1OnPanMap()");
    ShowFlowExclusive(QStringLiteral("WptFlow"), QStringLiteral("Waypoints"));
    ASSERT_TRUE(map_->HasSavedView());
    Invoke("1OnMap()");
    EXPECT_FALSE(map_->HasSavedView());
}

// ---- Long presses.

TEST_F(MapFlowTest, LongPressesOfTheMenuKeysLeadToTheMainMenuUnlessLockedOrThereAlready)
{
    struct Case {
        const char* what;
        Qt::Key key;
        bool locked;
        bool menuOnTop;
        std::vector<std::string> calls;
        bool mapShown;  // afterwards
    };
    const std::vector<std::string> toMenu = {"MessageBoxFlow CloseAll", "Main_MainMenuFlow ShowMainScreen"};
    const std::vector<Case> cases = {
        {"Escape", Qt::Key_Escape, false, false, toMenu, false},
        {"Alt", Qt::Key_Alt, false, false, toMenu, false},
        {"F1", Qt::Key_F1, false, false, toMenu, false},
        {"another key", Qt::Key_Return, false, false, {}, true},
        {"F2", Qt::Key_F2, false, false, {}, true},
        {"Escape under the lock screen", Qt::Key_Escape, true, false, {}, true},
        {"Escape with the main menu on top", Qt::Key_Escape, false, true, {"MessageBoxFlow CloseAll"}, true},
    };
    for (const Case& c : cases) {
        map_->show();
        Invoke("1OnMap()");
        UIFlowMngr* box = GetOrCreateFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("MessageBoxFlow"), false);
        UIFlowMngr* menu = GetOrCreateFlow(QStringLiteral("MainMenuFlow"), QStringLiteral("Main_MainMenuFlow"), false);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(menu, nullptr);
        box->hide();
        menu->setVisible(c.menuOnTop);
        if (c.menuOnTop)
            menu->raise();
        ::LockScreen* lock = c.locked ? new ::LockScreen(frame_) : nullptr;
        auto* control = Child<MapRegularScreen>()->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl"));
        ASSERT_NE(control, nullptr);
        QPointer<Pin> pin = new Pin(control);
        pin->show();
        g_calls.clear();

        ASSERT_TRUE(Invoke("1OnKeyLongPressed(Qt::Key)", Q_ARG(Qt::Key, c.key))) << c.what;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(g_calls, c.calls) << c.what;
        EXPECT_EQ(map_->isVisible(), c.mapShown) << c.what;
        EXPECT_EQ(pin.isNull(), c.calls == toMenu) << c.what << ": the pop-ups go on the way to the menu";
        delete lock;
        delete pin.data();
    }
}

// ---- Zoom.

TEST_F(MapFlowTest, ZoomClicksTheShownScreensButtonAndFailsWithoutOne)
{
    EXPECT_FALSE(map_->ZoomIn()) << "no screen yet";
    Invoke("1OnChangeDataField()");
    EXPECT_FALSE(map_->ZoomIn()) << "a list without zoom buttons";
    EXPECT_FALSE(map_->ZoomOut());

    Invoke("1OnMap()");
    int clicks = 0;
    auto* zoomIn = Child<MapRegularScreen>()->findChild<QAbstractButton*>(QStringLiteral("ZoomIn"));
    auto* zoomOut = Child<MapRegularScreen>()->findChild<QAbstractButton*>(QStringLiteral("ZoomOut"));
    ASSERT_NE(zoomIn, nullptr);
    ASSERT_NE(zoomOut, nullptr);
    QObject::connect(zoomIn, &QAbstractButton::clicked, [&clicks] { clicks += 1; });
    QObject::connect(zoomOut, &QAbstractButton::clicked, [&clicks] { clicks += 10; });
    EXPECT_TRUE(map_->ZoomIn());
    EXPECT_TRUE(map_->ZoomOut());
    EXPECT_EQ(clicks, 11);

    map_->hide();
    EXPECT_FALSE(map_->ZoomIn()) << "hidden";
    EXPECT_EQ(clicks, 11);
}

// ---- Destination highlight.

TEST_F(MapFlowTest, TheDestinationHighlightFollowsTheRouteStartTheArrivalTheRedrawAndTheStop)
{
    ASSERT_EQ(routes_.connected,
              (std::vector<std::string>{SLOT(OnStartRouteEvent(RouteManager::IRoutePtrConst)),
                                        SLOT(OnStopRouteEvent(RouteManager::IRoutePtrConst))}));
    Invoke("1OnMap()");
    // A stop without a highlight only clears the route.
    Invoke("1OnStopRouteEvent(RouteManager::IRoutePtrConst)", Q_ARG(RouteManager::IRoutePtrConst, {}));
    EXPECT_EQ(map_->DestinationHighlight(), nullptr);

    Invoke("1OnStartRouteEvent(RouteManager::IRoutePtrConst)", Q_ARG(RouteManager::IRoutePtrConst, {}));
    EXPECT_EQ(provider().ActiveRoute(), routes_.drawing);
    EXPECT_EQ(map_->DestinationHighlight(), nullptr) << "not yet arrived";

    // Arrived: the next redraw puts the highlight on the map control, at the destination.
    cvnOffRoadGuidanceData_t guidance;
    guidance.distanceToTarget = 0;
    ASSERT_TRUE(townviewtest::Deliver(provider(), CVN_ID_P2P_GUIDANCE, guidance));
    ASSERT_TRUE(provider().IsArrivalHighlightShown());
    provider().Render(QRect(0, 0, 240, 320));
    Settle();
    QPointer<AnimatedHighlight> highlight = map_->DestinationHighlight();
    ASSERT_FALSE(highlight.isNull());
    auto* control = Child<MapRegularScreen>()->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl"));
    EXPECT_EQ(highlight->parentWidget(), control);
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_EQ(highlight->pos() + highlight->Center(), provider().GetArrivalHighlightPoint());
    SaveScreen(*frame_, QStringLiteral("MapFlowMngr_destination"));

    // Another redraw keeps the one highlight; with no screen shown it only hides.
    provider().Render(QRect(0, 0, 240, 320));
    EXPECT_EQ(map_->DestinationHighlight(), highlight.data());
    map_->hide();
    Invoke("1CreateDestHighlight()");
    EXPECT_EQ(map_->DestinationHighlight(), highlight.data());
    EXPECT_FALSE(highlight->isVisibleTo(control));
    map_->show();
    Invoke("1OnMapBitmapChanged()");
    EXPECT_TRUE(highlight->isVisible());

    Invoke("1OnStopRouteEvent(RouteManager::IRoutePtrConst)", Q_ARG(RouteManager::IRoutePtrConst, {}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(provider().ActiveRoute(), nullptr);
    EXPECT_EQ(map_->DestinationHighlight(), nullptr);
    EXPECT_TRUE(highlight.isNull());
}

TEST_F(MapFlowTest, AHighlightThatGoesWithItsScreenIsForgottenAndMadeAgainOnTheNextScreen)
{
    Invoke("1OnMap()");
    Invoke("1OnStartRouteEvent(RouteManager::IRoutePtrConst)", Q_ARG(RouteManager::IRoutePtrConst, {}));
    ASSERT_TRUE(townviewtest::Deliver(provider(), CVN_ID_P2P_GUIDANCE, cvnOffRoadGuidanceData_t{}));
    provider().Render(QRect(0, 0, 240, 320));
    QPointer<AnimatedHighlight> first = map_->DestinationHighlight();
    ASSERT_FALSE(first.isNull());

    // The screen goes with the highlight on it, and no other shows.
    delete Child<MapRegularScreen>();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(map_->DestinationHighlight(), nullptr);
    Settle();
    EXPECT_EQ(map_->DestinationHighlight(), nullptr);

    Invoke("1OnPanMap()");
    provider().Render(QRect(0, 0, 240, 320));
    ASSERT_NE(map_->DestinationHighlight(), nullptr);
    EXPECT_EQ(map_->DestinationHighlight()->parentWidget(),
              Child<MapPanScreen>()->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl")));
}

TEST_F(MapFlowTest, StartDrawsAnActiveRouteBeforeTheRegularScreenShows)
{
    routes_.active = true;
    map_->Start();
    Settle();
    EXPECT_EQ(provider().ActiveRoute(), routes_.drawing);
    EXPECT_EQ(Shown(), std::vector<std::string>{"MapRegularScreen"});
}

// ---- Reload under the nearest-objects list.

TEST_F(MapFlowTest, AReloadWithTheNearestListOpenClosesTheListBeforeThePickResultGoes)
{
    Invoke("1OnPanMap()");
    Invoke("1OnPanScreenClick(QPoint)", Q_ARG(QPoint, QPoint(120, 160)));
    ASSERT_NE(map_->PickResult(), nullptr);
    Invoke("1DetailsOfMany()");
    QPointer<NearestObjectsListScreen> list = map_->NearestList();
    ASSERT_FALSE(list.isNull());
    ASSERT_TRUE(list->isVisible());

    emit maps_.MapsReloading();
    EXPECT_EQ(map_->NearestList(), nullptr);
    emit maps_.MapsReloaded();
    EXPECT_EQ(map_->PickResult(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());

    // The return to the map refreshes no list; the next pick makes a new result.
    Invoke("1OnDestroyOverlappedFlowWithUpdate()");
    EXPECT_EQ(Shown(), std::vector<std::string>{"MapRegularScreen"});
    Invoke("1OnPanMap()");
    Invoke("1OnPanScreenClick(QPoint)", Q_ARG(QPoint, QPoint(120, 160)));
    EXPECT_NE(map_->PickResult(), nullptr);
}

// ---- Signatures.

TEST(MapFlowSignatureTest, EverySignatureOtherAreasUseResolvesInNormalForm)
{
    RegisterSignatureArgumentTypes();
    MapFlowMngr::RegisterArgumentTypes();
    const std::vector<std::pair<const QMetaObject*, const char*>> signatures = {
        {&MapFlowMngr::staticMetaObject, "2MapCanceled()"},
        {&MapFlowMngr::staticMetaObject, "2MapClicked(QPoint)"},
        {&MapFlowMngr::staticMetaObject, "2MapLongPress(QPoint)"},
        {&MapFlowMngr::staticMetaObject, "2PanModeStarted()"},
        {&MapFlowMngr::staticMetaObject, "2PanModeEnded()"},
        {&MapFlowMngr::staticMetaObject, "1setVisible(bool)"},
        {&MapFlowMngr::staticMetaObject, "1OnMap()"},
        {&MapFlowMngr::staticMetaObject, "1ShowMediaFile(QString)"},
        {&MapFlowMngr::staticMetaObject, "1QueryInterface(ICompassDataProvider**)"},
        {&MapFlowMngr::staticMetaObject, "1QueryInterface(ISunMoonProvider**)"},
        {&MapFlowMngr::staticMetaObject, "1QueryInterface(IMapViewProvider**)"},
        {&MapFlowMngr::staticMetaObject, "1QueryInterface(IMapExtraProvider**)"},
        {&MapFlowMngr::staticMetaObject, "1QueryInterface(INearestObjectsProvider**)"},
        {&MapFlowMngr::staticMetaObject, "1QueryInterface(IRoutePreviewInfo**)"},
        {&MapFlowMngr::staticMetaObject, "1QueryInterface(IPlayTrackManager**)"},
        {&MapFlowMngr::staticMetaObject, "1QueryInterface(ICommonSettings**)"},
        {&MapFlowMngr::staticMetaObject, "1QueryInterface(ISystemSettings**)"},
        {&MapFlowMngr::staticMetaObject, "1QueryInterface(QList<CvnDataFieldUtility::TDataType>*)"},
        {&MapFlowMngr::staticMetaObject, "1OnKeyLongPressed(Qt::Key)"},
        {&MapFlowMngr::staticMetaObject, "1QueryInterface(IVehicleInfo**)"},
        {&MapFlowMngr::staticMetaObject, "1OnTurnList()"},
        {&MapFlowMngr::staticMetaObject, "1OnTurnListBack()"},
        {&MapFlowMngr::staticMetaObject, "1OnMapsReloading()"},
        {&MapFlowMngr::staticMetaObject, "1OnMapsReloaded()"},
        {&MapFlowMngr::staticMetaObject, "1OnMainMenu()"},
        {&MapFlowMngr::staticMetaObject, "1OnDashBoard()"},
        {&MapFlowMngr::staticMetaObject, "1OnOneTouch()"},
        {&MapFlowMngr::staticMetaObject, "1OnOneTouchBackEvent()"},
        {&MapFlowMngr::staticMetaObject, "1OnBackFromDashBoard(UIFlowMngr*)"},
        {&MapFlowMngr::staticMetaObject, "1OnPanMap()"},
        {&MapFlowMngr::staticMetaObject, "1OnPanScreenClick(QPoint)"},
        {&MapFlowMngr::staticMetaObject, "1OnPanScreenLongClick(QPoint)"},
        {&MapFlowMngr::staticMetaObject, "1OnHidePopups()"},
        {&MapFlowMngr::staticMetaObject, "1OnShowPin(QPoint)"},
        {&MapFlowMngr::staticMetaObject, "1OnShowQuickInfo()"},
        {&MapFlowMngr::staticMetaObject, "1OnRegularScreenClick(QPoint)"},
        {&MapFlowMngr::staticMetaObject, "1OnControlsScreenClick()"},
        {&MapFlowMngr::staticMetaObject, "1OnPopUpGoClicked()"},
        {&MapFlowMngr::staticMetaObject, "1OnDetailsClicked()"},
        {&MapFlowMngr::staticMetaObject, "1OnListItemDetailsClicked()"},
        {&MapFlowMngr::staticMetaObject, "1OnNewWptClicked()"},
        {&MapFlowMngr::staticMetaObject, "1OnWptCreateSave()"},
        {&MapFlowMngr::staticMetaObject, "1OnWptCreateExit()"},
        {&MapFlowMngr::staticMetaObject, "1OnStartRouteEvent(RouteManager::IRoutePtrConst)"},
        {&MapFlowMngr::staticMetaObject, "1CreateDestHighlight()"},
        {&MapFlowMngr::staticMetaObject, "1OnStopRouteEvent(RouteManager::IRoutePtrConst)"},
        {&MapFlowMngr::staticMetaObject, "1AddWaypoint()"},
        {&MapFlowMngr::staticMetaObject, "1GoTo()"},
        {&MapFlowMngr::staticMetaObject, "1GoToMany()"},
        {&MapFlowMngr::staticMetaObject, "1DetailsOfMany()"},
        {&MapFlowMngr::staticMetaObject, "1SetGeocacheFound()"},
        {&MapFlowMngr::staticMetaObject, "1FindClosestGeocache()"},
        {&MapFlowMngr::staticMetaObject, "1LockScreen()"},
        {&MapFlowMngr::staticMetaObject, "1OnCancel()"},
        {&MapFlowMngr::staticMetaObject, "1OnChangeDataField()"},
        {&MapFlowMngr::staticMetaObject, "1onDataTypeSelect(CvnDataFieldUtility::TDataType)"},
        {&MapFlowMngr::staticMetaObject, "1onFieldsListBack()"},
        {&MapFlowMngr::staticMetaObject, "1CloseNavFieldsListAndShowMap()"},
        {&MapFlowMngr::staticMetaObject, "1OnDestroyOverlappedFlow()"},
        {&MapFlowMngr::staticMetaObject, "1OnDestroyOverlappedFlowWithUpdate()"},
        {&MapFlowMngr::staticMetaObject, "1OnBackEvent(UIFlowMngr*)"},
        {&MapFlowMngr::staticMetaObject, "1OnMapBitmapChanged()"},
        {&MapFlowMngr::staticMetaObject, "1OnTryDestroyDestinationHighlight()"},
        {&MapFlowMngr::staticMetaObject, "1Geocache_ViewDetails(int)"},
        {&MapFlowMngr::staticMetaObject, "1Geocache_Description(int)"},
        {&MapFlowMngr::staticMetaObject, "1Geocache_RecentLogs(int)"},
        {&MapFlowMngr::staticMetaObject, "1Geocache_Hints(int)"},
        {&MapFlowMngr::staticMetaObject, "1Geocache_Found(int)"},
        {&MapFlowMngr::staticMetaObject, "1Geocache_NotFound(int)"},
        {&MapFlowMngr::staticMetaObject, "1Geocache_NeedsMaintenance(int)"},
        {&MapFlowMngr::staticMetaObject, "1Geocache_AddFieldNote(int)"},
        {&MapFlowMngr::staticMetaObject, "1Geocache_Favorite(int)"},
        {&MapFlowMngr::staticMetaObject, "1Waypoint_ViewDetails(int)"},
        {&MapFlowMngr::staticMetaObject, "1Waypoint_Description(int)"},
        {&MapFlowMngr::staticMetaObject, "1Waypoint_Favorite(int)"},
        {&MapFlowMngr::staticMetaObject, "1OnViewParentGeocache()"},
        {&MapFlowMngr::staticMetaObject, "1OnExitParentGCFlow()"},
        {&MapFlowMngr::staticMetaObject, "1OnPressBack()"},
        {&MapFlowMngr::staticMetaObject, "1OnArrowKey()"},
        {&MapFlowMngr::staticMetaObject, "1OnLongPressKey()"},
        {&MapFlowMngr::staticMetaObject, "1IsPreviewOnMapMode()"},
        {&MapFlowMngr::staticMetaObject, "1ZoomIn()"},
        {&MapFlowMngr::staticMetaObject, "1ZoomOut()"},
        {&MapFlowMngr::staticMetaObject, "1UpdateMap()"},
        // What the flow connects and calls on others.
        {&UIFlowMngr::staticMetaObject, "2BackEvent(UIFlowMngr*)"},
        {&CvnMapViewProvider::staticMetaObject, "1OnLanguageChanged()"},
        {&MapRegularScreen::staticMetaObject, "2languageChanged()"},
        {&DashboardFieldsListScr::staticMetaObject, "2sigDataTypeSelected(CvnDataFieldUtility::TDataType)"},
        {&QAbstractButton::staticMetaObject, "1click()"},
        {&QObject::staticMetaObject, "2destroyed()"},
    };
    for (const auto& [meta, signature] : signatures) {
        const QByteArray normalised = QMetaObject::normalizedSignature(signature + 1);
        EXPECT_EQ(normalised, QByteArray(signature + 1)) << signature << " is not in normal form";
        EXPECT_GE(meta->indexOfMethod(normalised.constData()), 0) << meta->className() << "::" << signature;
    }
    // Written with a blank, as other areas write it; the connection normalises it.
    EXPECT_EQ(QMetaObject::normalizedSignature("OnBackFromDashBoard(UIFlowMngr *)"),
              QByteArray("OnBackFromDashBoard(UIFlowMngr*)"));
    for (const char* type : {"UIFlowMngr*", "Qt::Key", "RouteManager::IRoutePtrConst", "QPoint"})
        EXPECT_TRUE(QMetaType::fromName(type).isValid()) << type;
}

// The whole meta-object, in its order: other areas connect and invoke these by their texts, so
// a renamed, retyped, moved or missing method breaks them silently.
TEST(MapFlowSignatureTest, TheHundredFortyTwoMethodsInTheirOrder)
{
    RegisterSignatureArgumentTypes();
    MapFlowMngr::RegisterArgumentTypes();
    constexpr QMetaMethod::MethodType kSignal = QMetaMethod::Signal;
    constexpr QMetaMethod::MethodType kSlot = QMetaMethod::Slot;
    constexpr QMetaMethod::MethodType kMethod = QMetaMethod::Method;
    const std::pair<const char*, QMetaMethod::MethodType> expected[] = {
        {"PointOnMapData(IMapQuickInfo*)", kSignal},
        {"MapCanceled()", kSignal},
        {"MapConfirmed()", kSignal},
        {"PointSelected()", kSignal},
        {"MapClicked(QPoint)", kSignal},
        {"MapLongPress(QPoint)", kSignal},
        {"PanModeStarted()", kSignal},
        {"PanModeEnded()", kSignal},
        {"ClosePreviewSignal()", kSignal},
        {"EditNavFields()", kSignal},
        {"setVisible(bool)", kSlot},
        {"OnMap()", kSlot},
        {"OnMapAfterMapAreaScreen()", kSlot},
        {"OnViewOnMap(TMapRect,uint)", kSlot},
        {"OnPreviewOnMap(RouteManager::IRoutePtr)", kSlot},
        {"OnPreviewAreaOnMap(RouteManager::IRoutePtr,Routes::IRouteDataPtr)", kSlot},
        {"OnGetPointFromMap()", kSlot},
        {"OnGetMultiPointsFromMap(Routes::IRouteDataPtr)", kSlot},
        {"OnRoutePointAdded()", kSlot},
        {"OnAddMultiPointsCancel()", kSlot},
        {"OnAddMultiPointsConfirm()", kSlot},
        {"BeginShowRouteAreaOnMap(RouteManager::IRoutePtr,QWidget*)", kSlot},
        {"BeginShowTrackAreaOnMap(Tracks::ITrack_Ptr,QWidget*,bool)", kSlot},
        {"BeginShowTrackAreaOnMap(Tracks::ITrack_Ptr,QWidget*)", kSlot},
        {"ReshowActiveTrackAreaOnMap(const Tracks::ITrackInfo*)", kSlot},
        {"EndShowAreaOnMap()", kSlot},
        {"OnDashboardFieldsListScreenMenu()", kSlot},
        {"onNavFieldsListSortedByName()", kSlot},
        {"onNavFieldsListSortedByGroup()", kSlot},
        {"StartPlayTrack(TMapRect,UserDataObjects::UdoID_t,IPlayTrackManager*)", kSlot},
        {"StopPlayTrack()", kSlot},
        {"ShowMediaFile(QString)", kSlot},
        {"QueryInterface(ICompassDataProvider**)", kSlot},
        {"QueryInterface(ISunMoonProvider**)", kSlot},
        {"QueryInterface(IMapViewProvider**)", kSlot},
        {"QueryInterface(IMapExtraProvider**)", kSlot},
        {"QueryInterface(INearestObjectsProvider**)", kSlot},
        {"QueryInterface(IRoutePreviewInfo**)", kSlot},
        {"QueryInterface(IPlayTrackManager**)", kSlot},
        {"QueryInterface(ICommonSettings**)", kSlot},
        {"QueryInterface(ISystemSettings**)", kSlot},
        {"QueryInterface(QVector<CvnDataFieldUtility::TDataType>*)", kSlot},
        {"OnKeyLongPressed(Qt::Key)", kSlot},
        {"OnActiveTrackAreaShow()", kSlot},
        {"QueryInterface(IVehicleInfo**)", kSlot},
        {"OnTurnList()", kSlot},
        {"OnTurnListBack()", kSlot},
        {"OnMapsReloading()", kSlot},
        {"OnMapsReloaded()", kSlot},
        {"OnMainMenu()", kSlot},
        {"OnDashBoard()", kSlot},
        {"OnContextMenu()", kSlot},
        {"OnOneTouch()", kSlot},
        {"OnOneTouchBackEvent()", kSlot},
        {"OnPreviewGoClicked()", kSlot},
        {"OnBackFromDashBoard(UIFlowMngr*)", kSlot},
        {"OnPanMap()", kSlot},
        {"OnPanScreenClick(QPoint)", kSlot},
        {"OnPanScreenLongClick(QPoint)", kSlot},
        {"OnHidePopups()", kSlot},
        {"OnPointScreenClick(QPoint)", kSlot},
        {"OnShowPin(QPoint)", kSlot},
        {"OnShowQuickInfo()", kSlot},
        {"OnRegularScreenClick(QPoint)", kSlot},
        {"OnControlsScreenClick()", kSlot},
        {"OnPopUpGoClicked()", kSlot},
        {"OnDetailsClicked()", kSlot},
        {"OnListItemDetailsClicked()", kSlot},
        {"OnNewWptClicked()", kSlot},
        {"OnWptCreateSave()", kSlot},
        {"OnWptCreateExit()", kSlot},
        {"OnStartRouteEvent(RouteManager::IRoutePtrConst)", kSlot},
        {"CreateDestHighlight()", kSlot},
        {"OnStopRouteEvent(RouteManager::IRoutePtrConst)", kSlot},
        {"AddWaypoint()", kSlot},
        {"GoTo()", kSlot},
        {"GoToMany()", kSlot},
        {"DetailsOfMany()", kSlot},
        {"SetGeocacheFound()", kSlot},
        {"OnCancelRoute()", kSlot},
        {"OnReverseRoute()", kSlot},
        {"OnRouteOverview()", kSlot},
        {"OnBacktrack()", kSlot},
        {"OnNextRoutePoint()", kSlot},
        {"OnPrevRoutePoint()", kSlot},
        {"OnRoutePointsList()", kSlot},
        {"FindClosestGeocache()", kSlot},
        {"OnMapsEdit()", kSlot},
        {"OnBackFromAreaOverViewClicked()", kSlot},
        {"ShowAreaOverView()", kSlot},
        {"OnSaveTrackFromAreaCalc()", kSlot},
        {"ToggleCompass(int,ContextMenuItem*)", kSlot},
        {"OnNavFieldsEdit()", kSlot},
        {"OnNumFieldsEdit()", kSlot},
        {"OnRouteOptions()", kSlot},
        {"OnMapOptions()", kSlot},
        {"LockScreen()", kSlot},
        {"OnCancel()", kSlot},
        {"OnChangeDataField()", kSlot},
        {"onDataTypeSelect(CvnDataFieldUtility::TDataType)", kSlot},
        {"onFieldsListBack()", kSlot},
        {"CloseNavFieldsListAndShowMap()", kSlot},
        {"OnDestroyOverlappedFlow()", kSlot},
        {"OnDestroyOverlappedFlowWithUpdate()", kSlot},
        {"OnBackEvent(UIFlowMngr*)", kSlot},
        {"OnClosePreview()", kSlot},
        {"OnClosePointFromMap()", kSlot},
        {"OnPointOnMapSave()", kSlot},
        {"OnStartTrip()", kSlot},
        {"OnStopTrip()", kSlot},
        {"OnPauseTrip()", kSlot},
        {"OnResumeTrip()", kSlot},
        {"OnStartMboxConfirm(int)", kSlot},
        {"OnStopMboxConfirm(int)", kSlot},
        {"SearchNearby()", kSlot},
        {"OnMapBitmapChanged()", kSlot},
        {"OnTryDestroyDestinationHighlight()", kSlot},
        {"OnTripSummaryClicked()", kSlot},
        {"OnResetTripOdometer()", kSlot},
        {"OnResetTripTime()", kSlot},
        {"Geocache_ViewDetails(int)", kSlot},
        {"Geocache_Description(int)", kSlot},
        {"Geocache_RecentLogs(int)", kSlot},
        {"Geocache_Hints(int)", kSlot},
        {"Geocache_Found(int)", kSlot},
        {"Geocache_NotFound(int)", kSlot},
        {"Geocache_NeedsMaintenance(int)", kSlot},
        {"Geocache_AddFieldNote(int)", kSlot},
        {"Geocache_Favorite(int)", kSlot},
        {"Waypoint_ViewDetails(int)", kSlot},
        {"Waypoint_Description(int)", kSlot},
        {"Waypoint_Favorite(int)", kSlot},
        {"OnViewParentGeocache()", kSlot},
        {"OnExitParentGCFlow()", kSlot},
        {"OnPressBack()", kSlot},
        {"OnArrowKey()", kSlot},
        {"OnLongPressKey()", kSlot},
        {"IsPreviewOnMapMode()", kMethod},
        {"ClosePreview()", kMethod},
        {"ZoomIn()", kMethod},
        {"ZoomOut()", kMethod},
        {"UpdateMap()", kMethod},
    };
    const QMetaObject& meta = MapFlowMngr::staticMetaObject;
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        const auto& [text, type] = expected[i];
        const QByteArray normalised = QMetaObject::normalizedSignature(text);
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        EXPECT_EQ(method.methodSignature(), normalised) << i << " " << text;
        EXPECT_EQ(meta.indexOfMethod(normalised.constData()), meta.methodOffset() + i) << text;
        EXPECT_EQ(method.methodType(), type) << text;
        // Every argument type is known by its name, so queued connections and invocations work;
        // the query slots' out-pointers are only ever called directly.
        for (const QByteArray& argument : method.parameterTypes()) {
            if (!argument.endsWith("**")) {
                EXPECT_TRUE(QMetaType::fromName(argument).isValid()) << text << ": " << argument.constData();
            }
        }
    }
}

}  // namespace

#include "MapFlowMngrTest.moc"
