// The area points flow over a real store, with the map and the message boxes as recording
// doubles: the warnings at the start, an area stored from its second point, leaving with too few
// points or a complete area, a skipped map visit, the full area, deleting points, the menus, the
// way to the routes list, and a screenshot of the list.
#include "AreaPointsFlowMngr.h"
#include "AreaPointsScreen.h"
#include "IMapQuickInfo.h"
#include "ProductConfig.h"
#include "RouteDetailPages.h"
#include "RouteDetailsFlowMngr.h"
#include "MapPickDouble.h"
#include "RouteFlowDoubles.h"
#include "RouteStoreReadings.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "../../waypoints/tests/WptFlowFixture.h"
#include "cvnMainFrameRoot.h"
#include "cvnScriptedTextInput.h"
#include "cvnTestUserStore.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace areapointsflowtest {

using routeflowdoubles::Log;

// The store's routes with a scripted room and limit.
class LimitedRoutes final : public Routes::IRoutesDataManager {
public:
    LimitedRoutes(Routes::IRoutesDataManagerPtr inner, bool space, bool below)
        : m_inner(std::move(inner)), m_space(space), m_below(below)
    {
    }
    Routes::IRouteDataInfoListPtr CreateList(const QString& query) override { return m_inner->CreateList(query); }
    Routes::IRouteDataPtr GetObject(UserDataObjects::UdoID_t id) override { return m_inner->GetObject(id); }
    Routes::IRouteDataPtr EditObject(Routes::IRouteDataPtr object) override { return m_inner->EditObject(object); }
    Routes::IRouteDataPtr EditObject(Routes::IRouteDataInfoPtr object) override { return m_inner->EditObject(object); }
    Routes::IRouteDataPtr CreateObject() override { return m_inner->CreateObject(); }
    bool DeleteAll() override { return m_inner->DeleteAll(); }
    bool HasFreeSpace() override { return m_space; }
    bool IsBelowLimit() override { return m_below; }
    bool GetRouteBoundingBox(UserDataObjects::UdoID_t id, double* a, double* b, double* c, double* d) override
    {
        return m_inner->GetRouteBoundingBox(id, a, b, c, d);
    }

private:
    Routes::IRoutesDataManagerPtr m_inner;
    bool m_space;
    bool m_below;
};

// The persistent map flow (the area page opens it) and the main menu, which opens the routes list.
class MapStub : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    bool IsPersistent() override { return true; }
};

// A selected point of interest.
class Place final : public ns_PlaceSearch::IPOIAddressData {
public:
    explicit Place(QString name) : m_name(std::move(name)) {}
    QString GetName() const override { return m_name; }
    ns_PlaceSearch::GeoPosition3D GetPosition() const override { return {7.31, 46.56, 600.0}; }
    int GetSymbolKind() const override { return 0; }
    int GetTypeCode() const override { return 0; }
    int GetSpecificCode() const override { return 0; }
    void AddAttribute(const QString&, const QString&) override {}

private:
    QString m_name;
};

// The point-of-interest list in its selection mode.
class PoiSelection : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
signals:
    void sigSelected(const ns_PlaceSearch::IPOIAddressData_Ptr& poi);
public slots:
    void AcceptSelection() {}
};

class MainMenuStub : public UIFlowMngr {
    Q_OBJECT
public:
    explicit MainMenuStub(Log* log) : m_log(log) {}
    void Start() override {}
    Q_INVOKABLE void OnRoutesClick() { m_log->push_back("routes list"); }

private:
    Log* m_log;
};

class AreaPointsFlowTest : public wptflowtest::WptFlowFixture {
protected:
    void SetUp() override
    {
        SetUpFrameWithStore(store_);
        if (HasFatalFailure())
            return;
        Routes::CreateRoutesDataManager(routes_);
        ASSERT_TRUE(routes_);
        map_ = std::make_unique<routeflowdoubles::MapRecorder>(&log_);
        routeflowdoubles::RegisterBoxes(&log_);
        RegisterFlowFactory(QStringLiteral("AreaPointsFlow"),
                            [this] { return new AreaPointsFlowMngr(nullptr, Services()); });
        RegisterFlowFactory(QStringLiteral("RouteDetailsFlow"), [] {
            RouteDetailsFlowServices s;
            s.routeFromStore = [](UserDataObjects::UdoID_t) { return RouteManager::IRoutePtr(); };
            return new RouteDetailsFlowMngr(nullptr, s);
        });
        RegisterFlowFactory(QStringLiteral("MapFlow"), [] { return new MapStub; });
        RegisterFlowFactory(QStringLiteral("POIListFlow_Select"), [] { return new PoiSelection; });
        RegisterFlowFactory(QStringLiteral("MainMenuFlow"), [this] { return new MainMenuStub(&log_); });
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* type : {"AreaPointsFlow", "RouteDetailsFlow", "MapFlow", "POIListFlow_Select", "MainMenuFlow"})
            RegisterFlowFactory(QLatin1String(type), nullptr);
        map_.reset();
        routes_.reset();
        store_.reset();
        MainFramePopupTest::TearDown();
        SetModelKind(ProductConfig::kSelectedModelKind);
    }

    AreaPointsFlowServices Services()
    {
        AreaPointsFlowServices s;
        if (limited_)
            s.routesData = [this] { return limited_; };
        s.routeFromStore = [this](UserDataObjects::UdoID_t id) {
            log_.push_back("guidance " + std::to_string(id));
            return RouteManager::IRoutePtr();
        };
        return s;
    }
    AreaPointsFlowMngr* StartFlow()
    {
        auto* flow = qobject_cast<AreaPointsFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("AreaPointsFlow"), QStringLiteral("AreaPointsFlow"), true));
        Settle();
        return flow;
    }
    // The stored routes' names with their point counts.
    std::vector<std::string> Stored() { return routeflowdoubles::StoredRoutes(routes_); }
    static std::vector<std::string> Names(const Routes::IRouteDataInfoPtr& route)
    {
        return routeflowdoubles::PointNames(route);
    }
    std::string Box() const { return routeflowdoubles::OldestBox(); }
    void Answer(int result)
    {
        ASSERT_TRUE(routeflowdoubles::AnswerBox(result));
        Settle();
    }
    static void PickOnMap(AreaPointsFlowMngr* flow, const char* name, double lat, double lon)
    {
        routeflowdoubles::MapPick pick(QString::fromUtf8(name), lat, lon, 420.0);
        flow->OnPointOnMapSelected(&pick);
        Settle();
    }
    // Corner points picked on one map visit that the user keeps.
    static void AddCorners(AreaPointsFlowMngr* flow, const std::vector<const char*>& names)
    {
        flow->OnAddPointFromMap();
        double lat = 46.50;
        for (const char* name : names) {
            PickOnMap(flow, name, lat, 7.20 + (lat - 46.50));
            lat += 0.01;
        }
        flow->OnPointOnMapConfirmed();
        Settle();
    }
    static bool Closed(const QPointer<AreaPointsFlowMngr>& flow)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return flow == nullptr || !flow->IsAlive();
    }

    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
    Routes::IRoutesDataManagerPtr routes_;
    Routes::IRoutesDataManagerPtr limited_;
    std::unique_ptr<routeflowdoubles::MapRecorder> map_;
    Log log_;
};

TEST_F(AreaPointsFlowTest, NoRoomOrTooManyRoutesWarnsAndClosesWithoutARoute)
{
    struct Case {
        bool space, below;
        std::string box;
    };
    const std::vector<Case> cases = {
        {false, true,
         "'Area cannot be created. Memory on your Ventrix extremely low. Please create space and re-save.' "
         "'Warning' 1010"},
        {true, false, "'The maximum number of routes has been reached' 'Warning' 1010"},
    };
    for (const Case& c : cases) {
        limited_ = Routes::IRoutesDataManagerPtr(new LimitedRoutes(routes_, c.space, c.below));
        QPointer<AreaPointsFlowMngr> flow = StartFlow();
        EXPECT_EQ(Box(), c.box);
        EXPECT_TRUE(Closed(flow)) << c.box;
        Answer(1);
    }
    EXPECT_EQ(Stored(), std::vector<std::string>{});
}

TEST_F(AreaPointsFlowTest, TheCurrentLocationAsksForANameAndTheSecondPointStoresTheArea)
{
    cvnScreensTesting::TextInputScript input;
    input.text = QStringLiteral("Gate");
    cvnScreensTesting::ScriptedTextInputGuard guard(&input);
    AreaPointsFlowMngr* flow = StartFlow();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(flow->Screen(), nullptr);
    EXPECT_TRUE(flow->Screen()->isVisible());

    flow->OnAddPointFromCurLoc();
    Settle();
    EXPECT_EQ(Box(), "'Would you like to set point name?' 'Point Name' 200c");
    EXPECT_EQ(Stored(), std::vector<std::string>{});
    Answer(4);
    EXPECT_EQ(input.title.toStdString(), "Point name");
    EXPECT_EQ(Names(flow->Route()), std::vector<std::string>{"Gate"});

    flow->OnAddPointFromCurLoc();
    Settle();
    Answer(8);
    EXPECT_EQ(input.runs, 1);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(routes_->GetObject(flow->Route()->GetId())->GetPoints()->Count(), 2);
    EXPECT_EQ(flow->Screen()->Model()->rowCount(QModelIndex()), 3);
}

TEST_F(AreaPointsFlowTest, TwoPointsAndBackOfferOnlyToDiscardTheStoredRoute)
{
    QPointer<AreaPointsFlowMngr> flow = StartFlow();
    ASSERT_NE(flow, nullptr);
    AddCorners(flow, {"A", "B"});
    ASSERT_EQ(Stored().size(), 1u);

    Press(flow->Screen(), "btnBack");
    EXPECT_EQ(Box(), "'At least three points are required.' 'Discard area?' 200c");
    // No: back to the list, nothing lost.
    Answer(8);
    EXPECT_FALSE(Closed(flow));
    EXPECT_EQ(Stored().size(), 1u);

    Press(flow->Screen(), "btnBack");
    Answer(4);
    EXPECT_TRUE(Closed(flow));
    EXPECT_EQ(Stored(), std::vector<std::string>{});
}

TEST_F(AreaPointsFlowTest, ThreePointsOfferSaveAndPreviewAndTheMenuFollowsTheCurrentRow)
{
    AreaPointsFlowMngr* flow = StartFlow();
    ASSERT_NE(flow, nullptr);
    AreaPointsScreen* screen = flow->Screen();
    AddCorners(flow, {"A", "B"});
    Press(screen, "btnContextMenu");
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Add Point...", "Cancel"}));
    CloseMenu();

    AddCorners(flow, {"C"});
    EXPECT_TRUE(screen->IsAreaComplete());
    Press(screen, "btnContextMenu");
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Save", "Add Point...", "Preview on Map", "Cancel"}));
    Choose("Preview on Map");
    EXPECT_EQ(log_.back(), "map: PreviewAreaOnMap 1OnMapCanceledAfterAreaShow()");
    EXPECT_EQ(log_.at(log_.size() - 2), "guidance " + std::to_string(flow->Route()->GetId()));

    // A tap on a point row selects it and changes nothing else; the menu then offers Delete.
    TapRow(screen, 1);
    EXPECT_EQ(Box(), "none");
    EXPECT_EQ(Names(flow->Route()), (std::vector<std::string>{"A", "B", "C"}));
    Press(screen, "btnContextMenu");
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Save", "Add Point...", "Preview on Map", "Delete", "Cancel"}));
    CloseMenu();

    // The add row selected: no Delete.
    TapRow(screen, 3);
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Current Location", "Point on Map", "Waypoint", "Geocache", "POI"}));
    CloseMenu();
    Press(screen, "btnContextMenu");
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Save", "Add Point...", "Preview on Map", "Cancel"}));
    CloseMenu();
}

TEST_F(AreaPointsFlowTest, TheSourceMenuOffersPointsOfInterestExceptOnModelKindTwo)
{
    for (int kind : {0, 1, 2}) {
        SetModelKind(kind);
        AreaPointsFlowMngr* flow = StartFlow();
        ASSERT_NE(flow, nullptr);
        TapRow(flow->Screen(), 0);
        std::vector<std::string> expected{"Current Location", "Point on Map", "Waypoint", "Geocache"};
        if (kind != 2)
            expected.push_back("POI");
        EXPECT_EQ(MenuTexts(), expected) << kind;
        CloseMenu();
        flow->OnDiscardRouteMboxConfirm(4);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AreaPointsFlowTest, SavingACompleteAreaShowsItsAreaPageThenTheRoutesList)
{
    QPointer<AreaPointsFlowMngr> flow = StartFlow();
    ASSERT_NE(flow, nullptr);
    AddCorners(flow, {"A", "B", "C"});
    Press(flow->Screen(), "btnBack");
    EXPECT_EQ(Box(), "'Save area?\n This area will be saved under Routes.' 'Save' 200c");
    Answer(4);
    auto* details = qobject_cast<RouteDetailsFlowMngr*>(FindFlow(QString(), QStringLiteral("MainRouteDetailsFlow")));
    ASSERT_NE(details, nullptr);
    EXPECT_NE(qobject_cast<RouteAreaScreen*>(details->TopPage()), nullptr);
    EXPECT_FALSE(flow->isVisible());
    ASSERT_EQ(Stored().size(), 1u);

    // Back from the area page: every other flow closed and the routes list shown over the map
    // (which the area page opened).
    QPointer<UIFlowMngr> map = FindFlow(QString(), QStringLiteral("MainMapFlow"));
    ASSERT_NE(map, nullptr);
    QPointer<RouteDetailsFlowMngr> watched(details);
    emit details->BackEvent(details);
    Settle();
    EXPECT_TRUE(Closed(flow));
    EXPECT_TRUE(watched == nullptr || !watched->IsAlive());
    EXPECT_EQ(log_.back(), "routes list");
    EXPECT_NE(map, nullptr);
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(AreaPointsFlowTest, TheAreaIsStoredAsAnAreaRouteAndSavingRestoresThatType)
{
    QPointer<AreaPointsFlowMngr> flow = StartFlow();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(flow->Route(), nullptr);
    EXPECT_EQ(flow->Route()->GetSymbolName().toStdString(), "AREA_ROUTE");
    AddCorners(flow, {"A", "B"});
    ASSERT_EQ(Stored().size(), 1u);
    const UserDataObjects::UdoID_t id = flow->Route()->GetId();
    EXPECT_EQ(routes_->GetObject(id)->GetSymbolName().toStdString(), "AREA_ROUTE");

    // Changed elsewhere while the list is open (and stored so with the next corner): saving makes it an area again.
    flow->Route()->SetSymbolName(QStringLiteral("SIMPLE_ROUTE"));
    AddCorners(flow, {"C"});
    EXPECT_EQ(routes_->GetObject(id)->GetSymbolName().toStdString(), "SIMPLE_ROUTE");
    Press(flow->Screen(), "btnBack");
    Answer(4);
    EXPECT_EQ(routes_->GetObject(id)->GetSymbolName().toStdString(), "AREA_ROUTE");
    EXPECT_EQ(routes_->GetObject(id)->GetPoints()->Count(), 3);
}

TEST_F(AreaPointsFlowTest, NoToSaveDeletesTheArea)
{
    QPointer<AreaPointsFlowMngr> flow = StartFlow();
    ASSERT_NE(flow, nullptr);
    AddCorners(flow, {"A", "B", "C"});
    flow->OnBackClick();
    Answer(8);
    EXPECT_TRUE(Closed(flow));
    EXPECT_EQ(Stored(), std::vector<std::string>{});
}

TEST_F(AreaPointsFlowTest, ASkippedMapVisitRemovesItsThreePicksAndStoresTheRest)
{
    AreaPointsFlowMngr* flow = StartFlow();
    ASSERT_NE(flow, nullptr);
    AddCorners(flow, {"A", "B"});
    flow->OnAddPointFromMap();
    EXPECT_EQ(log_.back(),
              "map: GetMultiPointsFromMap 1OnPointOnMapSelected(IMapQuickInfo*) 1OnPointOnMapConfirmed() "
              "1OnPointOnMapSkipped()");
    PickOnMap(flow, "X", 46.6, 7.3);
    PickOnMap(flow, "Y", 46.61, 7.3);
    PickOnMap(flow, "Z", 46.62, 7.31);
    EXPECT_EQ(flow->MapPicks(), (QVector<int>{2, 3, 4}));
    EXPECT_EQ(routes_->GetObject(flow->Route()->GetId())->GetPoints()->Count(), 5);

    flow->OnPointOnMapSkipped();
    Settle();
    EXPECT_EQ(Names(flow->Route()), (std::vector<std::string>{"A", "B"}));
    // The store no longer holds the skipped points.
    EXPECT_EQ(Names(routes_->GetObject(flow->Route()->GetId())), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(flow->MapPicks().isEmpty());
    EXPECT_EQ(log_.back(), "map: Disconnect");
    EXPECT_EQ(flow->Screen()->Model()->rowCount(QModelIndex()), 3);
}

TEST_F(AreaPointsFlowTest, TheFiveHundredthPointFitsAndTheNextShowsAreaIsFull)
{
    AreaPointsFlowMngr* flow = StartFlow();
    ASSERT_NE(flow, nullptr);
    const int maximum = flow->Route()->GetMaxPointCount();
    ASSERT_EQ(maximum, 500);
    for (int i = 0; i < maximum - 1; ++i)
        ASSERT_TRUE(flow->Route()->InsertPoint(flow->Route()->CreatePoint(46.5 + i * 1e-4, 7.25, 0.0, QString()), -1));
    flow->OnAddPointFromCurLoc();
    Settle();
    EXPECT_EQ(Box(), "'Would you like to set point name?' 'Point Name' 200c");
    Answer(8);
    EXPECT_EQ(flow->Route()->GetPoints()->Count(), 500);
    EXPECT_EQ(routes_->GetObject(flow->Route()->GetId())->GetPoints()->Count(), 500);

    // Every source meets the limit.
    flow->OnAddPointFromCurLoc();
    Settle();
    EXPECT_EQ(Box(), "'Area can't include more than 500 points.' 'Area is full' 4010");
    Answer(1);
    flow->OnAddPointFromMap();
    PickOnMap(flow, "Late", 46.7, 7.3);
    EXPECT_EQ(Box(), "'Area can't include more than 500 points.' 'Area is full' 4010");
    EXPECT_TRUE(flow->MapPicks().isEmpty());
    EXPECT_EQ(flow->Route()->GetPoints()->Count(), 500);
}

TEST_F(AreaPointsFlowTest, DeletingAsksFirstAndStoresOnlyWhileTwoPointsRemain)
{
    AreaPointsFlowMngr* flow = StartFlow();
    ASSERT_NE(flow, nullptr);
    AreaPointsScreen* screen = flow->Screen();
    AddCorners(flow, {"A", "B", "C"});
    const UserDataObjects::UdoID_t id = flow->Route()->GetId();

    TapRow(screen, 0);
    Press(screen, "btnContextMenu");
    Choose("Delete");
    EXPECT_EQ(Box(), "'Are you sure you want to delete point?' 'Delete' 200c");
    Answer(8);
    EXPECT_EQ(flow->Route()->GetPoints()->Count(), 3);

    // The row's delete button asks the same.
    screen->OnSubButtonClicked(0, QStringLiteral("btnDel"));
    Settle();
    Answer(4);
    EXPECT_EQ(Names(routes_->GetObject(id)), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(screen->Model()->rowCount(QModelIndex()), 3);

    screen->OnSubButtonClicked(0, QStringLiteral("emptySpaceDel"));
    Settle();
    Answer(4);
    // One point left: the store keeps the last complete state.
    EXPECT_EQ(Names(flow->Route()), std::vector<std::string>{"C"});
    EXPECT_EQ(Names(routes_->GetObject(id)), (std::vector<std::string>{"B", "C"}));
}

TEST_F(AreaPointsFlowTest, StoredObjectsAndAPointOfInterestBecomeCorners)
{
    const QVector<UserDataObjects::UdoID_t> ids = store_->Store({{QStringLiteral("Hut"), 46.55, 7.3}});
    ASSERT_NE(ids.value(0), 0u);
    AreaPointsFlowMngr* flow = StartFlow();
    ASSERT_NE(flow, nullptr);
    flow->OnWaypointSelected(ids[0]);
    // A gone object and no selection add nothing.
    flow->OnGeocacheSelected(ids[0] + 4096);
    flow->OnWaypointSelected(0);
    Settle();
    EXPECT_EQ(Names(flow->Route()), std::vector<std::string>{"Hut"});

    TapRow(flow->Screen(), 1);
    Choose("POI");
    auto* selection = qobject_cast<PoiSelection*>(FindFlow(QString(), QStringLiteral("POIListFlow_SelectFlow")));
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->isVisible());
    EXPECT_FALSE(flow->isVisible());
    emit selection->sigSelected(ns_PlaceSearch::IPOIAddressData_Ptr(new Place(QStringLiteral("Chapel"))));
    Settle();
    EXPECT_EQ(Names(flow->Route()), (std::vector<std::string>{"Hut", "Chapel"}));
    EXPECT_EQ(Names(routes_->GetObject(flow->Route()->GetId())), (std::vector<std::string>{"Hut", "Chapel"}));
    emit selection->BackEvent(selection);
    Settle();
    EXPECT_FALSE(selection->isVisible());
    EXPECT_TRUE(flow->isVisible());
    EXPECT_EQ(flow->Screen()->Model()->rowCount(QModelIndex()), 3);
}

TEST_F(AreaPointsFlowTest, TheAreaListShowsItsCornersAndTheAddRow)
{
    AreaPointsFlowMngr* flow = StartFlow();
    ASSERT_NE(flow, nullptr);
    AddCorners(flow, {"North Gate", "Oak", "Pond", "Barn"});
    ASSERT_TRUE(flow->Screen()->isVisible());
    EXPECT_EQ(flow->Screen()->Model()->rowCount(QModelIndex()), 5);
    SaveScreen(*flow->Screen(), QStringLiteral("AreaPointsScreen_corners"));
}

}  // namespace areapointsflowtest

#include "AreaPointsFlowTest.moc"
