// The search-nearby flow made by its factory under the main frame, over the real nearby-search
// provider with recorded user-data queries and a place search that reports its places at once.
// The type and list screens stand in for the waypoint area's: they load the real layouts and
// wire their buttons to the flow, the check buttons to the provider's kinds; a row tap is the
// list's ItemSelected(int). The detail flows, message boxes, waypoint flows, routes and the
// map are recorded.
#include "SearchNearbyFlowMngr.h"

#include "CWaypoint.h"
#include "CorvanaControls.h"
#include "GeocacheInterfaces.h"
#include "MapObjectLinks.h"
#include "MapServiceLinks.h"
#include "PoiObjectDoubles.h"
#include "ProductConfig.h"
#include "ScreenLinks.h"
#include "SearchNearByDataProvider.h"
#include "TescaBaseScreen.h"
#include "TideStationLink.h"
#include "TranslationTemplate.h"
#include "UdoFramework.h"
#include "UgdsApi.h"
#include "UiHelpers.h"
#include "WptFlowCreator.h"
#include "cvnContextMenuRows.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnLayoutScreenSteps.h"
#include "cvnMainFrameRoot.h"
#include "cvnPlainBackground.h"
#include "cvnQuietMapEntries.h"
#include "cvnWidgetTesting.h"

#include <QAbstractButton>
#include <QDir>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace SearchNearby;
using ID = UgdsManager::UgdsID_t;

const double kLatitude = 46.5;
const double kLongitude = 7.25;

// ---- The provider's sources ----

class IdList : public ITrackList {
public:
    std::vector<ID> ids;
    int Count() const override { return static_cast<int>(ids.size()); }
    ID ObjectId(int position) const override
    {
        return position >= 0 && position < Count() ? ids[static_cast<size_t>(position)] : 0;
    }
    bool IsExcluded(int) const override { return false; }
    QString PointCountText(int) const override { return QStringLiteral("5"); }
};

// Each kind's ids, nearest first, at the given latitude north of the centre; every query text
// recorded with its kind.
class FakeManagers : public IUserDataManagers {
public:
    std::map<int, std::vector<ID>> ids;
    std::map<ID, double> latitudes;
    std::vector<std::pair<int, QString>>* queries = nullptr;

    std::shared_ptr<IObjectList> Query(int kind, const QString& text) override
    {
        queries->emplace_back(kind, text);
        auto list = std::make_shared<IdList>();
        list->ids = ids[kind];
        return list;
    }
    QString TrackQueryText(double, double) override { return QStringLiteral("SEARCH(TRACKS)"); }
    std::shared_ptr<ITrackList> QueryTracks(const QString& text) override
    {
        queries->emplace_back(kTracks, text);
        auto list = std::make_shared<IdList>();
        list->ids = ids[kTracks];
        return list;
    }
    bool GetObjectShortInfo(ID id, UgdsStorePoint_t& position) override
    {
        const auto it = latitudes.find(id);
        if (it == latitudes.end())
            return false;
        UgdsApi::LatToStoreUnits(position, it->second);
        UgdsApi::LonToStoreUnits(position, kLongitude);
        return true;
    }
    bool GetTrackBox(ID id, GeoBox& box) override { return Box(id, box); }
    bool GetRouteBox(ID id, GeoBox& box) override { return Box(id, box); }

private:
    bool Box(ID id, GeoBox& box)
    {
        const auto it = latitudes.find(id);
        if (it == latitudes.end())
            return false;
        box = {kLongitude, it->second, kLongitude, it->second};
        return true;
    }
};

// The places found, reported done at once (queued, as from its thread).
class InstantPlaceSearch : public INearbyPlaceSearch {
public:
    explicit InstantPlaceSearch(PlaceList places) : m_places(std::make_shared<PlaceList>(std::move(places))) {}
    void Start() override { emit QueryDone(); }
    std::shared_ptr<const PlaceList> CurrentList() const override { return m_places; }

private:
    std::shared_ptr<const PlaceList> m_places;
};

// ---- Objects ----

// A place at the centre; its own route where it has one.
class Place : public poiscreentest::MapObjectDouble {
public:
    Place(QString name, bool routable)
        : MapObjectDouble(std::move(name), 9, kLatitude, kLongitude, Qt::darkGreen), routable(routable)
    {
    }
    void CreateGotoRoute(ns_PlaceSearch::IRoute_Ptr& out) override
    {
        out = routable ? ns_PlaceSearch::IRoute_Ptr(new poiscreentest::RouteDouble(2)) : nullptr;
    }

    bool routable;
};

// ---- The stand-in screens ----

// Loads the real layout; the buttons as the waypoint area's screen wires them.
class TypeScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    TypeScreen(UIFlowMngr* flow, ISearchNearby* search) : TescaBaseScreen(flow, flow, true), m_search(search)
    {
        SetLayoutName(QStringLiteral("NearByTypeScreen"));
        setGeometry(0, 0, 240, 320);
    }
    void OnLayoutLoaded() override
    {
        ConnectClicked(this, QStringLiteral("btnBack"), Owner(), SLOT(SendBackEvent()));
        ConnectClicked(this, QStringLiteral("OKButton"), Owner(), SLOT(OnShowList()));
        int kind = 0;
        for (const char* name :
             {"wptButton", "GeocacheButton", "POIButton", "TrackButton", "RouteButton", "ChildWptButton"}) {
            if (auto* box = findChild<QAbstractButton*>(QLatin1String(name))) {
                box->setCheckable(true);
                box->setChecked(m_search->IsKindSelected(kind));
                connect(box, &QAbstractButton::clicked, this,
                        [this, kind](bool on) { m_search->SetKindSelected(kind, on); });
            }
            ++kind;
        }
    }

private:
    ISearchNearby* m_search;
};

// The count and the empty notice as the real list shows them after a search.
class ListScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    ListScreen(UIFlowMngr* flow, ISearchNearby* search) : TescaBaseScreen(flow, flow, true), m_search(search)
    {
        SetLayoutName(QStringLiteral("SearchNearbyListScreen"));
        setGeometry(0, 0, 240, 320);
        connect(this, SIGNAL(ItemSelected(int)), flow, SLOT(ItemClicked(int)));
        connect(this, SIGNAL(GoClicked(int)), flow, SLOT(OnGoClicked(int)));
    }
    void OnLayoutLoaded() override
    {
        ConnectClicked(this, QStringLiteral("btnBack"), Owner(), SLOT(OnListBackButton()));
        ConnectClicked(this, QStringLiteral("btnContextMenu"), Owner(), SLOT(OnContextMenu()));
        Refresh();
    }
    void Refresh()
    {
        const int count = m_search->GetCount();
        if (auto* text = findChild<CvnTextBox*>(QStringLiteral("txtNumOfCaches")))
            text->setContent(QString::number(count));
        if (auto* backing = findChild<QWidget*>(QStringLiteral("backingNoObjects")))
            backing->setVisible(count == 0);
    }
    int refreshes = 0;

signals:
    // A row's tap and its GO button.
    void ItemSelected(int row);
    void GoClicked(int row);

private:
    ISearchNearby* m_search;
};

// ---- Recorded links ----

class Links : public ISearchNearbyLinks {
public:
    std::vector<std::string>* log = nullptr;
    std::map<ID, WaypointPtr> waypoints;
    std::map<ID, ID> parents;
    std::map<QString, ns_PlaceSearch::ISearchableMapObject_Ptr> places;
    QPointer<TypeScreen> typeScreen;
    QPointer<ListScreen> listScreen;

    QWidget* CreateTypeScreen(UIFlowMngr* owner) override
    {
        auto* flow = qobject_cast<SearchNearbyFlowMngr*>(owner);
        typeScreen = new TypeScreen(owner, flow->Provider());
        return typeScreen;
    }
    QWidget* CreateListScreen(UIFlowMngr* owner) override
    {
        listScreen = new ListScreen(owner, qobject_cast<SearchNearbyFlowMngr*>(owner)->Provider());
        return listScreen;
    }
    void RefreshList(QWidget* list) override
    {
        if (auto* screen = qobject_cast<ListScreen*>(list)) {
            ++screen->refreshes;
            screen->Refresh();
        }
    }
    WaypointPtr GetWaypoint(ID id) override
    {
        const auto it = waypoints.find(id);
        return it != waypoints.end() ? it->second : nullptr;
    }
    ID GetParentGeocache(const WaypointPtr& waypoint) override
    {
        for (const auto& [id, known] : waypoints)
            if (known == waypoint)
                return parents[id];
        return 0;
    }
    // The object the place was found as, as the installed links answer; else one by name.
    ns_PlaceSearch::ISearchableMapObject_Ptr GetPlaceObject(const NearbyPlace& place) override
    {
        if (place.object)
            return place.object;
        const auto it = places.find(place.name);
        return it != places.end() ? it->second : nullptr;
    }
    RouteManager::IRoutePtr CreateRouteTo(ID id) override
    {
        log->push_back("route to " + std::to_string(id));
        return RouteManager::IRoutePtr(new poiscreentest::RouteDouble(2));
    }
    bool FollowTrack(ID id) override
    {
        log->push_back("follow track " + std::to_string(id));
        return true;
    }
    UIFlowMngr* StartRouteDetails(ID id) override
    {
        log->push_back("route details " + std::to_string(id));
        return nullptr;
    }
    bool StartStoredRoute(ID id) override
    {
        log->push_back("stored route " + std::to_string(id));
        return false;
    }
};

class RouteManagerLink : public IRouteManagerLink {
public:
    std::vector<std::string>* log = nullptr;
    int StopActiveRoute() override { return 1; }
    bool StartRoute(const QSharedPointer<RouteManager::IRoute>& route, bool) override
    {
        log->push_back(route ? "route started" : "no route");
        return route != nullptr;
    }
};

// The map shown after GO, the rectangles asked for and the disconnections; the other entries
// quiet.
class MapEntries : public cvnCommonScreensTesting::QuietMapEntries {
public:
    struct View {
        QWidget* caller;
        TMapRect rect;
        std::string cancelSlot;
        unsigned id;
    };
    std::vector<std::string>* log = nullptr;
    std::vector<View> views;
    std::vector<QObject*> disconnected;
    UIFlowMngr* Show() override
    {
        log->push_back("map shown");
        return nullptr;
    }
    UIFlowMngr* ViewOnMap(QWidget* caller, TMapRect rect, const char* cancelSlot, unsigned id) override
    {
        views.push_back({caller, rect, cancelSlot != nullptr ? cancelSlot : "-", id});
        return nullptr;
    }
    void Disconnect(QObject* receiver) override { disconnected.push_back(receiver); }
};

// The geocache pages: each request recorded; a flow made when the test says so.
class GeocachePages : public IWaypointAreaEntries {
public:
    std::vector<std::string>* log = nullptr;
    bool opens = true;
    UIFlowMngr* StartWaypointSelection(QObject*, const char*) override { return nullptr; }
    UIFlowMngr* StartGeocacheSelection(QObject*, const char*) override { return nullptr; }
    UIFlowMngr* WptFlowAttachMedia(const QString&) override { return nullptr; }
    UIFlowMngr* GcFlowAttachMedia(const QString&) override { return nullptr; }
    UIFlowMngr* TrackListFlowAttachMedia(const QString&) override { return nullptr; }
    UIFlowMngr* RouteListFlowAttachMedia(const QString&) override { return nullptr; }
    UIFlowMngr* ShowGeocacheDetailsFlow(UserDataObjects::UdoID_t id, QObject*, const char* slot) override
    {
        log->push_back("geocache " + std::to_string(id) + " " + slot);
        if (!opens)
            return nullptr;
        return GetOrCreateFlow(QStringLiteral("GcFlow"), QStringLiteral("SearchNearbyDetails"), false);
    }
    UIFlowMngr* ShowGeocacheDescriptionFlow(UserDataObjects::UdoID_t, QObject*, const char*) override
    {
        return nullptr;
    }
    UIFlowMngr* ShowGeocacheLogsFlow(UserDataObjects::UdoID_t, QObject*, const char*) override { return nullptr; }
    UIFlowMngr* ShowGeocacheHintsFlow(UserDataObjects::UdoID_t, QObject*, const char*) override { return nullptr; }
};

// The stored tracks the map area's link knows; any other is gone.
class TrackStore : public IMapUserDataLink {
    class Held {};
    class TracksData : public MapTracks::ITracksDataProvider {
    public:
        explicit TracksData(const std::set<ID>* known) : known(known) {}
        Tracks::ITrack_Ptr GetTrack(UserDataObjects::UdoID_t id) override
        {
            if (known->count(id) == 0)
                return nullptr;
            // Only carried, never read: the track's class is the user-data area's.
            auto* held = new Held;
            return Tracks::ITrack_Ptr(reinterpret_cast<Tracks::ITrack*>(held),
                [held](Tracks::ITrack*) { delete held; });
        }
        bool IsActiveTrack(const Tracks::ITrack_Ptr&) override { return false; }
        void UpdateActiveTrack(int) override {}
        const std::set<ID>* known;
    };

public:
    std::set<ID> known;
    bool HasFreeSpace(int) override { return true; }
    bool IsBelowLimit(int) override { return true; }
    MapGeocaches::IGeocachePtr FindGeocache(UserDataObjects::UdoID_t) override { return nullptr; }
    UserDataObjects::UdoID_t FindGeocacheByCode(const QString&) override { return 0; }
    QString GetStatusText(int) override { return QString(); }
    MapTracks::ITracksDataProvider_Ptr CreateTracksDataProvider() override
    {
        return std::make_shared<TracksData>(&known);
    }
    Tracks::ITracksFuncProvider_Ptr CreateTracksFuncProvider() override
    {
        auto* held = new Held;
        return Tracks::ITracksFuncProvider_Ptr(reinterpret_cast<Tracks::ITracksFuncProvider*>(held),
            [held](Tracks::ITracksFuncProvider*) { delete held; });
    }
};

// The tide and current stations among the places, by name.
class TideStations : public ITideStationLink {
public:
    QString station;
    bool GetStationInfo(const ns_PlaceSearch::ISearchableMapObject_Ptr& object, TideCurrentStationInfo&) override
    {
        QString name;
        return object != nullptr && object->GetName(name) == station;
    }
};

// The detail flows opened: their object and whether they were started; a leaving one sends its
// back event from Start().
class DetailsFlow : public UIFlowMngr {
    Q_OBJECT
public:
    DetailsFlow(std::vector<std::string>* log, std::string name, bool leaves)
        : log(log), name(std::move(name)), leaves(leaves)
    {
    }
    void Start() override
    {
        log->push_back(name + " started");
        if (leaves)
            SendBackEvent();
    }
    std::vector<std::string>* log;
    std::string name;
    bool leaves;
    ns_PlaceSearch::ISearchableMapObject_Ptr object;

public slots:
    void OnInitializeData(MapTracks::ITracksDataProvider_Ptr data, Tracks::ITrack_Ptr track,
                          Tracks::ITracksFuncProvider_Ptr functions, bool)
    {
        log->push_back(name + (data && track && functions ? " given the track" : " given too little"));
    }
    void OnInitialize(ns_PlaceSearch::ISearchableMapObject_Ptr given) { object = given; }
    void SetMapObject(ns_PlaceSearch::ISearchableMapObject_Ptr given) { object = given; }
};

class SearchNearbyFlowTest : public cvnScreensTesting::LayoutScreenSteps {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        if (HasFatalFailure())
            return;
        ProductConfig::ResetForTest(1);
        CorvanaControls::SetKeypadNavigation(false);
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        RegisterSignatureArgumentTypes();
        RegisterMapObjectTypes();
        cvnUICoreTesting::InstallPlainBackground();
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();

        managers_ = std::make_shared<FakeManagers>();
        managers_->queries = &queries_;
        SetUserDataManagersMaker([this] { return managers_; });
        SetPlaceSearchMaker([this](double, double) { return std::make_unique<InstantPlaceSearch>(placesFound_); });
        links_.log = &log_;
        SetSearchNearbyLinks(&links_);
        routes_.log = &log_;
        SetRouteManagerLink(&routes_);
        map_.log = &log_;
        SetMapFlowEntries(&map_);
        SetTideStationLink(&tides_);
        pages_.log = &log_;
        SetWaypointAreaEntries(&pages_);
        SetMapUserDataLink(&tracks_);
        UserDataObjects::UdoServices services;
        services.readTextSetting = [this](uint32_t id) -> std::optional<QString> {
            if (id == CNearestGcFilter::kGeocacheListSetting && storedFilter_)
                return storedFilter_;
            return std::nullopt;
        };
        UserDataObjects::SetUdoServices(services);
        CWptFlowCreator::SetCreator([this](const QString& type, const QString& instance,
                                           const CWptFlowCreator::WaypointPtr&, QObject*, const char* exitSlot,
                                           const char*, const char* parentSlot) {
            log_.push_back("waypoint flow " + type.toStdString() + " " + instance.toStdString() + " " +
                           std::string(exitSlot ? exitSlot : "-") + " " + std::string(parentSlot ? parentSlot : "-"));
            return true;
        });

        RegisterFlowFactory(QStringLiteral("SearchNearbyFlow"), CreateSearchNearbyFlow);
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            boxes_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return boxes_.data();
        });
        RegisterFlowFactory(QStringLiteral("POIDetailsFlow"),
                            [this] { return new DetailsFlow(&log_, "poi details", false); });
        RegisterFlowFactory(QStringLiteral("TideCurrentFlow"),
                            [this] { return new DetailsFlow(&log_, "tides", tideLeaves_); });
        RegisterFlowFactory(QStringLiteral("GcFlow"), [this] { return new DetailsFlow(&log_, "geocache", false); });
        RegisterFlowFactory(QStringLiteral("TrackDetailsFlow"),
                            [this] { return new DetailsFlow(&log_, "track details", false); });
    }
    void TearDown() override
    {
        if (QWidget* menu = OpenContextMenu())
            delete menu;
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* type :
             {"SearchNearbyFlow", "MessageBoxFlow", "POIDetailsFlow", "TideCurrentFlow", "GcFlow", "TrackDetailsFlow"})
            RegisterFlowFactory(QLatin1String(type), FlowFactory());
        SetMapUserDataLink(nullptr);
        CWptFlowCreator::SetCreator({});
        SetWaypointAreaEntries(nullptr);
        UserDataObjects::SetUdoServices({});
        SetTideStationLink(nullptr);
        SetMapFlowEntries(nullptr);
        SetRouteManagerLink(nullptr);
        SetSearchNearbyLinks(nullptr);
        SetPlaceSearchMaker({});
        SetUserDataManagersMaker({});
        SetRootFrame(nullptr);
        cvnUICoreTesting::RemovePlainBackground();
        LayoutHostTest::TearDown();
        ProductConfig::ResetForTest();
    }

    // As an opener: made without start, the position, the mode, Back, started, shown.
    SearchNearbyFlowMngr* Open(bool nearestGeocaches)
    {
        UIFlowMngr* made =
            GetOrCreateFlow(QStringLiteral("SearchNearbyFlow"), QStringLiteral("MainSearchNearbyFlow"), false);
        auto* flow = qobject_cast<SearchNearbyFlowMngr*>(made);
        if (flow == nullptr)
            return nullptr;
        flow->setGeometry(0, 0, 240, 320);
        flow->Provider()->SetPosition(kLongitude, kLatitude);
        if (nearestGeocaches) {
            EXPECT_TRUE(InvokeBySignature(flow, "1SetViewNearesGCMode(bool)", Q_ARG(bool, true)));
        }
        backs_ = std::make_unique<QSignalSpy>(flow, SIGNAL(BackEvent(UIFlowMngr*)));
        flow->Start();
        flow->show();
        Settle();
        flow_ = flow;
        return flow;
    }
    // The list as the screen reads it, waiting for the place search's report.
    int Rows(int expected)
    {
        for (int round = 0; round < 50 && flow_->Provider()->GetCount() != expected; ++round)
            Settle();
        return flow_->Provider()->GetCount();
    }
    // The kinds ticked on the type screen, then OK: the list shown with that many rows.
    void ShowList(std::initializer_list<const char*> kinds, int rows)
    {
        for (const char* kind : kinds)
            Click(links_.typeScreen, kind);
        Click(links_.typeScreen, "OKButton");
        ASSERT_NE(links_.listScreen, nullptr);
        ASSERT_EQ(Rows(rows), rows);
    }
    static bool Shown(const QWidget* screen) { return screen != nullptr && screen->isVisible(); }
    void Save(QWidget* screen, const char* name)
    {
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR)));
        SaveScreen(*screen, QLatin1String(name));
    }
    QString GeocacheQuery() const
    {
        for (const auto& [kind, text] : queries_)
            if (kind == kGeocaches)
                return text;
        return QStringLiteral("<no geocache query>");
    }
    // The geocache list's state as that list stores it: a sort and the statuses shown.
    static QString StoredState(int sort, uint8_t statuses)
    {
        Geocaches::IGeocachesSSManagerPtr state;
        Geocaches::CreateGeocachesSSProvider(state);
        state->SetSort(sort);
        state->SetStatusFilter(statuses);
        QString text;
        state->BuildQuery(text);
        return text;
    }

    TescaMainFrame* frame_ = nullptr;
    QPointer<SearchNearbyFlowMngr> flow_;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> boxes_;
    std::unique_ptr<QSignalSpy> backs_;
    std::shared_ptr<FakeManagers> managers_;
    std::vector<std::pair<int, QString>> queries_;
    PlaceList placesFound_;
    std::optional<QString> storedFilter_;
    std::vector<std::string> log_;
    Links links_;
    RouteManagerLink routes_;
    MapEntries map_;
    TideStations tides_;
    GeocachePages pages_;
    TrackStore tracks_;
    bool tideLeaves_ = false;
};

// Nothing ticked: OK warns and the type screen stays; a kind ticked opens the list; Back on
// the list returns to the types, Back there leaves the flow.
TEST_F(SearchNearbyFlowTest, TypeScreenNeedsAKindBeforeTheList)
{
    managers_->ids[kGeocaches] = {0x21};
    managers_->latitudes[0x21] = kLatitude + 0.01;
    SearchNearbyFlowMngr* flow = Open(false);
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(Shown(links_.typeScreen));
    Save(links_.typeScreen, "SearchNearbyTypes");

    Click(links_.typeScreen, "OKButton");
    ASSERT_NE(boxes_, nullptr);
    ASSERT_EQ(boxes_->received.size(), 1);
    EXPECT_EQ(boxes_->received[0].text, QStringLiteral("You need select at least one type of objects."));
    EXPECT_EQ(boxes_->received[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes_->received[0].buttons, 0x1010);
    EXPECT_EQ(links_.listScreen, nullptr);
    EXPECT_TRUE(Shown(links_.typeScreen));

    Click(links_.typeScreen, "GeocacheButton");
    EXPECT_TRUE(flow->Provider()->IsKindSelected(kGeocaches));
    Click(links_.typeScreen, "OKButton");
    ASSERT_TRUE(Shown(links_.listScreen));
    EXPECT_FALSE(Shown(links_.typeScreen));
    EXPECT_EQ(Rows(1), 1);
    links_.listScreen->Refresh();
    Save(links_.listScreen, "SearchNearbyList");

    Click(links_.listScreen, "btnBack");
    EXPECT_TRUE(Shown(links_.typeScreen));
    EXPECT_FALSE(Shown(links_.listScreen));
    EXPECT_EQ(backs_->count(), 0);
    Click(links_.typeScreen, "btnBack");
    EXPECT_EQ(backs_->count(), 1);
}

// The nearest-geocache mode: no type screen, geocaches alone, the list's own state sorted by
// distance without the found caches (every other status when only "Found" was shown); Back
// leaves the flow.
TEST_F(SearchNearbyFlowTest, NearestGeocacheModeListsCachesNotFound)
{
    const QString nearest = QStringLiteral("NEAREST(%1, %2)").arg(QString::number(kLatitude, 'f', 6),
                                                                  QString::number(kLongitude, 'f', 6));
    const auto expected = [&](uint8_t statuses) {
        return StoredState(Geocaches::SortNearest, statuses).replace(QStringLiteral("NEAREST(%1, %2)"), nearest);
    };
    struct Case {
        const char* name;
        std::optional<QString> stored;
        QString query;
    };
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, expected(62)},
        {"all statuses by name", StoredState(Geocaches::SortName, 63), expected(62)},
        {"found only", StoredState(Geocaches::SortDate, 1), expected(62)},
        {"found and not found", StoredState(Geocaches::SortName, 3), expected(2)},
        {"not attempted", StoredState(Geocaches::SortType, 4), expected(4)},
        // Unreadable: the plain nearest-first query of every geocache.
        {"unreadable", QStringLiteral("SEARCH(GEOCACHES"),
         QStringLiteral("SEARCH(GEOCACHES),SORT_BY(%1)").arg(nearest)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storedFilter_ = c.stored;
        queries_.clear();
        managers_->ids[kGeocaches] = {0x31, 0x41};
        managers_->latitudes[0x31] = kLatitude + 0.02;
        managers_->latitudes[0x41] = kLatitude + 0.01;
        managers_->ids[kWaypoints] = {0x10};
        managers_->latitudes[0x10] = kLatitude;
        SearchNearbyFlowMngr* flow = Open(true);
        ASSERT_NE(flow, nullptr);
        EXPECT_TRUE(flow->IsNearestGeocacheMode());
        EXPECT_EQ(links_.typeScreen, nullptr);
        ASSERT_TRUE(Shown(links_.listScreen));
        for (int kind = 0; kind < kKindCount; ++kind)
            EXPECT_EQ(flow->Provider()->IsKindSelected(kind), kind == kGeocaches) << kind;
        EXPECT_EQ(Rows(2), 2);
        EXPECT_EQ(GeocacheQuery().toStdString(), c.query.toStdString());
        ASSERT_EQ(queries_.size(), 1u);
        Click(links_.listScreen, "btnBack");
        EXPECT_EQ(backs_->count(), 1);
        EXPECT_EQ(links_.typeScreen, nullptr);
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Back from a geocache's details in the nearest mode reads the rows again (a cache logged as
// found leaves the list); outside it the rows stay.
TEST_F(SearchNearbyFlowTest, ExitFromDetailsRefreshesOnlyTheNearestList)
{
    for (const bool nearest : {true, false}) {
        SCOPED_TRACE(nearest);
        managers_->ids[kGeocaches] = {0x31};
        managers_->latitudes[0x31] = kLatitude + 0.02;
        SearchNearbyFlowMngr* flow = Open(nearest);
        ASSERT_NE(flow, nullptr);
        if (!nearest) {
            flow->Provider()->SetKindSelected(kGeocaches, true);
            flow->OnShowList();
        }
        ASSERT_NE(links_.listScreen, nullptr);
        flow->hide();
        EXPECT_TRUE(InvokeBySignature(flow, "1OnExitDetailsFlow()"));
        EXPECT_EQ(links_.listScreen->refreshes, nearest ? 1 : 0);
        EXPECT_TRUE(flow->isVisible());
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A child waypoint opens its details with the parent slot; without a parent geocache the flow
// shows itself again with the warning; with one gone, back from the parent shows the flow.
TEST_F(SearchNearbyFlowTest, ChildWaypointWithoutParentWarns)
{
    managers_->ids[kChildWaypoints] = {0x55};
    managers_->latitudes[0x55] = kLatitude + 0.01;
    links_.waypoints[0x55] = ISearchNearbyLinks::WaypointPtr(
        new Waypoints::CWaypoint(nullptr, kLatitude + 0.01, kLongitude, 0.0, QStringLiteral("Stage 1")));
    SearchNearbyFlowMngr* flow = Open(false);
    ASSERT_NE(flow, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowList({"ChildWptButton"}, 1));

    emit links_.listScreen->ItemSelected(0);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], "waypoint flow WptDetailsFlow WptDetailsFlowInstance 1OnExitDetailsFlow() 1OnShowParentGC()");
    EXPECT_FALSE(flow->isVisible());

    EXPECT_TRUE(InvokeBySignature(flow, "1OnShowParentGC()"));
    EXPECT_TRUE(flow->isVisible());
    ASSERT_NE(boxes_, nullptr);
    ASSERT_EQ(boxes_->received.size(), 1);
    EXPECT_EQ(boxes_->received[0].text, QStringLiteral("Parent Geocache not found"));
    EXPECT_EQ(boxes_->received[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes_->received[0].buttons, 0x1010);

    // Back from the parent's page reopens the waypoint's details.
    log_.clear();
    EXPECT_TRUE(InvokeBySignature(flow, "1OnExitParentGCFlow()"));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], "waypoint flow WptDetailsFlow WptDetailsFlowInstance 1OnExitDetailsFlow() 1OnShowParentGC()");
    EXPECT_FALSE(flow->isVisible());
}

// The user's objects open their own detail flows; this flow hides only when one opened.
TEST_F(SearchNearbyFlowTest, StoredObjectsOpenTheirDetailFlows)
{
    managers_->ids[kWaypoints] = {0x10, 0x20};
    managers_->latitudes[0x10] = kLatitude + 0.001;
    managers_->latitudes[0x20] = kLatitude + 0.002;
    managers_->ids[kGeocaches] = {0x31};
    managers_->latitudes[0x31] = kLatitude + 0.003;
    managers_->ids[kRoutes] = {0x74};
    managers_->latitudes[0x74] = kLatitude + 0.004;
    managers_->ids[kTracks] = {0x63, 0x73};
    managers_->latitudes[0x63] = kLatitude + 0.005;
    managers_->latitudes[0x73] = kLatitude + 0.006;
    tracks_.known = {0x63};
    // The second waypoint and the second track are gone from the store.
    links_.waypoints[0x10] = ISearchNearbyLinks::WaypointPtr(
        new Waypoints::CWaypoint(nullptr, kLatitude + 0.001, kLongitude, 0.0, QStringLiteral("Camp")));
    struct Case {
        const char* name;
        int row;
        bool pageOpens;
        std::vector<std::string> log;
        bool hidden;
    };
    const std::vector<Case> cases = {
        {"waypoint", 0, true, {"waypoint flow WptDetailsFlow WptDetailsFlowInstance 1OnExitDetailsFlow() -"}, true},
        {"waypoint gone", 1, true, {}, false},
        {"geocache", 2, true, {"geocache 49 1OnExitDetailsFlow()"}, true},
        {"geocache page refused", 2, false, {"geocache 49 1OnExitDetailsFlow()"}, false},
        {"route without its flow", 3, true, {"route details 116"}, false},
        {"track", 4, true, {"track details given the track", "track details started"}, true},
        {"track gone", 5, true, {}, false},
    };
    SearchNearbyFlowMngr* flow = Open(false);
    ASSERT_NE(flow, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowList({"wptButton", "GeocacheButton", "RouteButton", "TrackButton"}, 6));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        pages_.opens = c.pageOpens;
        flow->show();
        emit links_.listScreen->ItemSelected(c.row);
        EXPECT_EQ(log_, c.log);
        EXPECT_EQ(!flow->isVisible(), c.hidden);
    }
}

// A child waypoint's parent geocache opens in its details, and back from them the waypoint's.
TEST_F(SearchNearbyFlowTest, ChildWaypointOpensItsParentGeocache)
{
    managers_->ids[kChildWaypoints] = {0x55};
    managers_->latitudes[0x55] = kLatitude + 0.01;
    links_.waypoints[0x55] = ISearchNearbyLinks::WaypointPtr(
        new Waypoints::CWaypoint(nullptr, kLatitude + 0.01, kLongitude, 0.0, QStringLiteral("Stage 2")));
    links_.parents[0x55] = 0x31;
    SearchNearbyFlowMngr* flow = Open(false);
    ASSERT_NE(flow, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowList({"ChildWptButton"}, 1));
    emit links_.listScreen->ItemSelected(0);
    log_.clear();
    EXPECT_TRUE(InvokeBySignature(flow, "1OnShowParentGC()"));
    EXPECT_EQ(log_, (std::vector<std::string> {"geocache 49 1OnExitParentGCFlow()"}));
    EXPECT_FALSE(flow->isVisible());
    EXPECT_EQ(boxes_, nullptr);
    log_.clear();
    EXPECT_TRUE(InvokeBySignature(flow, "1OnExitParentGCFlow()"));
    EXPECT_EQ(log_, (std::vector<std::string> {
                        "waypoint flow WptDetailsFlow WptDetailsFlowInstance 1OnExitDetailsFlow() 1OnShowParentGC()"}));
    EXPECT_FALSE(flow->isVisible());
}

// A place opens the POI detail flow with its object; a tide station the tide flow, and when
// that leaves at once this flow stays; a place gone and a row past the end open nothing.
TEST_F(SearchNearbyFlowTest, PlaceOpensTheDetailFlowOfItsKind)
{
    const auto cafe = ns_PlaceSearch::ISearchableMapObject_Ptr(new Place(QStringLiteral("Cafe"), true));
    const auto harbour = ns_PlaceSearch::ISearchableMapObject_Ptr(new Place(QStringLiteral("Harbour"), true));
    // The cafe comes with the object it was found as, through the provider to the details.
    placesFound_ = {{QStringLiteral("Cafe"), kLatitude + 0.001, kLongitude, cafe},
                    {QStringLiteral("Harbour"), kLatitude + 0.002, kLongitude},
                    {QStringLiteral("Gone"), kLatitude + 0.003, kLongitude}};
    links_.places[QStringLiteral("Harbour")] = harbour;
    tides_.station = QStringLiteral("Harbour");

    struct Case {
        const char* name;
        int row;
        bool tideLeaves;
        std::vector<std::string> log;
        QString flowType;
        ns_PlaceSearch::ISearchableMapObject_Ptr object;
        bool hidden;
    };
    const std::vector<Case> cases = {
        {"place", 0, false, {"poi details started"}, QStringLiteral("POIDetailsFlow"), cafe, true},
        {"station", 1, false, {"tides started"}, QStringLiteral("TidesFlowInstance_POIList"), harbour, true},
        {"station that leaves", 1, true, {"tides started"}, QString(), nullptr, false},
        {"place gone", 2, false, {}, QString(), nullptr, false},
        {"past the end", 3, false, {}, QString(), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        tideLeaves_ = c.tideLeaves;
        SearchNearbyFlowMngr* flow = Open(false);
        ASSERT_NE(flow, nullptr);
        ASSERT_NO_FATAL_FAILURE(ShowList({"POIButton"}, 3));
        if (c.row == 0) {
            links_.listScreen->Refresh();
            EXPECT_EQ(Text(links_.listScreen, "txtNumOfCaches"), QStringLiteral("3"));
            Save(links_.listScreen, "SearchNearbyPlaces");
        }

        emit links_.listScreen->ItemSelected(c.row);
        Settle();
        EXPECT_EQ(log_, c.log);
        EXPECT_EQ(!flow->isVisible(), c.hidden);
        if (!c.flowType.isEmpty()) {
            auto* details = frame_->findChild<DetailsFlow*>(c.flowType);
            ASSERT_NE(details, nullptr);
            EXPECT_EQ(details->object, c.object);
            // Its Back closes it and shows this flow again.
            details->SendBackEvent();
            Settle();
            EXPECT_TRUE(flow->isVisible());
        }
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// GO by kind: a geocache or waypoint through its route, a place through its own route (none:
// nothing), a track followed, a route that does not start; the map comes back only when
// navigation started.
TEST_F(SearchNearbyFlowTest, GoNavigatesByKind)
{
    placesFound_ = {{QStringLiteral("Cafe"), kLatitude + 0.001, kLongitude},
                    {QStringLiteral("Shed"), kLatitude + 0.002, kLongitude}};
    links_.places[QStringLiteral("Cafe")] =
        ns_PlaceSearch::ISearchableMapObject_Ptr(new Place(QStringLiteral("Cafe"), true));
    links_.places[QStringLiteral("Shed")] =
        ns_PlaceSearch::ISearchableMapObject_Ptr(new Place(QStringLiteral("Shed"), false));
    managers_->ids[kGeocaches] = {0x31};
    managers_->latitudes[0x31] = kLatitude + 0.010;
    managers_->ids[kTracks] = {0x63};
    managers_->latitudes[0x63] = kLatitude + 0.020;
    managers_->ids[kRoutes] = {0x74};
    managers_->latitudes[0x74] = kLatitude + 0.030;

    struct Case {
        int row;
        std::vector<std::string> log;
    };
    // Rows by distance: Cafe, Shed, the geocache, the track, the route.
    const std::vector<Case> cases = {
        {0, {"route started", "map shown"}},
        {1, {}},
        {2, {"route to 49", "route started", "map shown"}},
        {3, {"follow track 99", "map shown"}},
        {4, {"stored route 116"}},
        {5, {}},
        {-1, {}},
    };
    SearchNearbyFlowMngr* flow = Open(false);
    ASSERT_NE(flow, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowList({"POIButton", "GeocacheButton", "TrackButton", "RouteButton"}, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        log_.clear();
        emit links_.listScreen->GoClicked(c.row);
        EXPECT_EQ(log_, c.log);
    }
}

// The two menus, in order, each row to a slot of the flow.
TEST_F(SearchNearbyFlowTest, MenusListTheirRowsInOrder)
{
    SearchNearbyFlowMngr* flow = Open(false);
    ASSERT_NE(flow, nullptr);
    flow->OnSearchContextMenu();
    EXPECT_EQ(cvnUICoreTesting::MenuRows(flow),
              (cvnUICoreTesting::MenuRowList {{"Search", "1OnShowList()"}, {"View On Map", "1OnViewMap()"}}));
    delete OpenContextMenu();
    flow->OnContextMenu();
    EXPECT_EQ(cvnUICoreTesting::MenuRows(flow),
              (cvnUICoreTesting::MenuRowList {{"View On Map", "1OnViewMap()"}, {"Close", "1SendBackEvent()"}}));
}

// The signatures other areas and the screens call the flow and the provider by.
TEST_F(SearchNearbyFlowTest, LiteralSignaturesResolve)
{
    const QMetaObject& flow = SearchNearbyFlowMngr::staticMetaObject;
    for (const char* signature :
         {"SetViewNearesGCMode(bool)", "OnSelectTypes()", "OnShowList()", "ItemClicked(int)", "OnExitDetailsFlow()",
          "OnShowParentGC()", "OnExitParentGCFlow()", "OnGoClicked(int)", "OnContextMenu()", "OnListBackButton()",
          "OnSearchContextMenu()", "SendBackEvent()", "OnBackEventClose(UIFlowMngr*)", "SetPosition(double,double)",
          "QueryInterface(ISearchNearby**)", "OnViewMap()", "OnMapCanceled()"})
        EXPECT_GE(flow.indexOfMethod(QMetaObject::normalizedSignature(signature).constData()), 0) << signature;
    const QMetaObject& provider = SearchNearByDataProvider::staticMetaObject;
    for (const char* signature : {"RestoreVsibilityState()", "ForceObjectsVisibility()"})
        EXPECT_GE(provider.indexOfMethod(signature), 0) << signature;
    const QByteArray tides = QMetaObject::normalizedSignature("SetMapObject(ns_PlaceSearch::ISearchableMapObject_Ptr)");
    EXPECT_GE(DetailsFlow::staticMetaObject.indexOfMethod(tides.constData()), 0);
    EXPECT_NE(QMetaType::fromName("ns_PlaceSearch::ISearchableMapObject_Ptr").id(), 0);
}

// The centre comes latitude first; only a changed one makes the provider search again, around it.
TEST_F(SearchNearbyFlowTest, SetPositionSearchesAgainOnlyAroundAChangedCentre)
{
    managers_->ids[kWaypoints] = {0x11};
    managers_->latitudes[0x11] = kLatitude + 0.01;
    SearchNearbyFlowMngr* flow = Open(false);
    ASSERT_NE(flow, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowList({"wptButton"}, 1));
    qRegisterMetaType<ISearchNearby**>("ISearchNearby**");
    ISearchNearby* asked = nullptr;
    ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(ISearchNearby**)", Q_ARG(ISearchNearby**, &asked)));
    EXPECT_EQ(asked, static_cast<ISearchNearby*>(flow->Provider()));

    struct Step {
        const char* name;
        double latitude, longitude;
        bool searches;
    };
    const Step steps[] = {
        {"the centre it has", kLatitude, kLongitude, false},
        {"latitude moved", kLatitude + 0.2, kLongitude, true},
        {"that centre again", kLatitude + 0.2, kLongitude, false},
        {"longitude moved", kLatitude + 0.2, kLongitude - 0.3, true},
    };
    for (const Step& s : steps) {
        const size_t before = queries_.size();
        ASSERT_TRUE(InvokeBySignature(flow, "1SetPosition(double,double)", Q_ARG(double, s.latitude),
                                      Q_ARG(double, s.longitude)));
        EXPECT_EQ(Rows(1), 1) << s.name;
        ASSERT_EQ(queries_.size() > before, s.searches) << s.name;
        if (s.searches) {
            const QString around = QStringLiteral("NEAREST(%1, %2)")
                                       .arg(QString::number(s.latitude, 'f', 6), QString::number(s.longitude, 'f', 6));
            EXPECT_TRUE(queries_.back().second.contains(around)) << s.name << ": " << queries_.back().second.toStdString();
        }
    }
}

// "View On Map": the centre with a tenth of a degree on each side, and back to the flow after.
TEST_F(SearchNearbyFlowTest, ViewOnMapShowsATenthOfADegreeAroundTheCentre)
{
    SearchNearbyFlowMngr* flow = Open(false);
    ASSERT_NE(flow, nullptr);
    struct Case {
        const char* name;
        double latitude, longitude;
    };
    const Case cases[] = {{"north east", kLatitude, kLongitude}, {"south west", -33.9, -18.45}};
    for (const Case& c : cases) {
        ASSERT_TRUE(InvokeBySignature(flow, "1SetPosition(double,double)", Q_ARG(double, c.latitude),
                                      Q_ARG(double, c.longitude)));
        map_.views.clear();
        ASSERT_TRUE(InvokeBySignature(flow, "1OnViewMap()"));
        ASSERT_EQ(map_.views.size(), 1u) << c.name;
        const MapEntries::View& view = map_.views.front();
        EXPECT_EQ(view.caller, flow) << c.name;
        EXPECT_DOUBLE_EQ(view.rect.west, c.longitude - 0.1) << c.name;
        EXPECT_DOUBLE_EQ(view.rect.east, c.longitude + 0.1) << c.name;
        EXPECT_DOUBLE_EQ(view.rect.lat1, c.latitude + 0.1) << c.name;
        EXPECT_DOUBLE_EQ(view.rect.lat2, c.latitude - 0.1) << c.name;
        EXPECT_EQ(view.cancelSlot, "1OnMapCanceled()") << c.name;
        EXPECT_EQ(view.id, 0u) << c.name;
    }
    flow->hide();
    map_.disconnected.clear();
    ASSERT_TRUE(InvokeBySignature(flow, "1OnMapCanceled()"));
    EXPECT_EQ(map_.disconnected, (std::vector<QObject*>{flow}));
    EXPECT_TRUE(flow->isVisible());
}

// lupdate finds the flow's menu and message texts in its own context; the parent warning's
// title stays untranslated.
TEST(SearchNearbyFlowTexts, LupdateListsTheFlowContext)
{
    poiscreentest::TemplateTexts contexts;
    ASSERT_NO_FATAL_FAILURE(poiscreentest::ReadTemplateTexts(SEARCH_NEARBY_TEMPLATE, contexts));
    EXPECT_EQ(contexts["SearchNearbyFlowMngr"],
              (std::set<std::string> {"You need select at least one type of objects.", "Warning",
                                      "Parent Geocache not found", "View On Map", "Close", "Search"}));
    EXPECT_EQ(contexts.size(), 1u);
}

}  // namespace

#include "SearchNearbyFlowTest.moc"
