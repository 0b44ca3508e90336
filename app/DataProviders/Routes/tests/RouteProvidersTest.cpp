// The go-to route point list over route and routes-data doubles, and the route state listener
// over the real settings store, a navigation-information node that records the commands with
// their records, and doubles of the route objects, the address book and the route calculation
// manager.
#include "ActiveRouteServices.h"
#include "ActiveTrackRecorder.h"
#include "CGotoRoutePtListProvider.h"
#include "CRouteProfileTable.h"
#include "FakeSettingsServices.h"
#include "RecordingSwitches.h"
#include "RouteObjectLinks.h"
#include "RouteStateListener.h"
#include "SettingsSchema.h"
#include "SettingsStoreFixture.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"

#include <QObject>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using RouteManager::IRoutePtr;
using settingstest::Int;
using settingstest::Text;

// A route of any type; without a point list it stands for a go-to route.
class FakeRoute : public RouteManager::IPointListRoute {
public:
    explicit FakeRoute(int routeType = RouteManager::kSavedRoute, int* destroyed = nullptr)
        : type(routeType), destroyedCount(destroyed)
    {
    }
    ~FakeRoute() override
    {
        if (destroyedCount != nullptr)
            ++*destroyedCount;
    }

    int GetPointCount() const override { return pointCount; }
    int GetRouteType() const override { return type; }
    bool SaveState(int section) const override
    {
        savedTo.push_back(section);
        return true;
    }
    bool RestoreState(int section) override
    {
        restoredFrom.push_back(section);
        return restores;
    }
    bool GetPoint(int index, PointInfo& point) const override
    {
        const auto found = points.find(index);
        if (found == points.end())
            return false;
        point = found->second;
        return true;
    }
    const IPointListRoute* AsPointListRoute() const override { return pointList ? this : nullptr; }
    IPointListRoute* AsPointListRoute() override { return pointList ? this : nullptr; }
    int GetCurrentPointIndex() const override { return current; }

    UgdsManager::UgdsID_t GetRouteId() const override { return id; }
    bool SetCurrentPoint(int index) override
    {
        selected.push_back(index);
        return selects;
    }
    bool NeedsConversion() const override { return needsConversion; }
    IRoutePtr Convert() override { return converted; }

    int type;
    int* destroyedCount;
    bool pointList = true;
    int pointCount = 0;
    int current = -1;
    std::map<int, PointInfo> points;
    UgdsManager::UgdsID_t id = 0;
    bool selects = true;
    bool restores = true;
    bool needsConversion = false;
    IRoutePtr converted;
    mutable std::vector<int> savedTo;
    std::vector<int> restoredFrom;
    std::vector<int> selected;
};

class FakeRoutePoint : public GotoRouteLinks::IRoutePoint {
public:
    explicit FakeRoutePoint(QString pointName) : name(std::move(pointName)) {}
    QString GetName() const override { return name; }
    QPixmap GetIcon(int, int) const override { return {}; }
    QString GetDistanceText() const override { return {}; }
    QString name;
};

class FakePointList : public GotoRouteLinks::IRoutePointList {
public:
    int Count() const override { return static_cast<int>(points.size()); }
    // As careless as a list may be: the provider bounds the index itself.
    GotoRouteLinks::IRoutePointPtr At(int index) const override { return points.at(static_cast<size_t>(index)); }
    std::vector<GotoRouteLinks::IRoutePointPtr> points;
};

class FakeRouteData : public GotoRouteLinks::IRouteData {
public:
    GotoRouteLinks::IRoutePointListPtr GetPoints() override { return points; }
    GotoRouteLinks::IRoutePointListPtr points;
};

class FakeRoutesData : public GotoRouteLinks::IRoutesDataManager {
public:
    GotoRouteLinks::IRouteDataPtr GetRouteData(UgdsManager::UgdsID_t id) override
    {
        const auto found = routes.find(id);
        return found != routes.end() ? found->second : nullptr;
    }
    // A stored route of the id with points of these names.
    void Store(UgdsManager::UgdsID_t id, const std::vector<QString>& names)
    {
        auto list = std::make_shared<FakePointList>();
        for (const QString& name : names)
            list->points.push_back(std::make_shared<FakeRoutePoint>(name));
        auto data = std::make_shared<FakeRouteData>();
        data->points = list;
        routes[id] = data;
    }
    std::map<UgdsManager::UgdsID_t, GotoRouteLinks::IRouteDataPtr> routes;
};

constexpr UgdsManager::UgdsID_t kStoredRoute = (7u << 4) | 8u;

class GotoRoutePtListProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRoutesDataManagerMaker([this] { return routesData; });
        routesData->Store(kStoredRoute, {"Start", "Bridge", "Summit"});
        route->id = kStoredRoute;
        route->pointCount = 3;
        route->current = 1;
    }
    void TearDown() override { SetRoutesDataManagerMaker(nullptr); }

    std::shared_ptr<FakeRoutesData> routesData = std::make_shared<FakeRoutesData>();
    QSharedPointer<FakeRoute> route = QSharedPointer<FakeRoute>::create();
};

TEST_F(GotoRoutePtListProviderTest, ListsTheStoredPointsAndHeadsForTheChosenOne)
{
    const std::unique_ptr<IGotoRoutePtListProvider> provider = CreateGotoRoutePtListProvider(route);
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->GetPointCount(), 3);
    EXPECT_EQ(provider->GetPoint(0)->GetName(), QStringLiteral("Start"));
    EXPECT_EQ(provider->GetPoint(2)->GetName(), QStringLiteral("Summit"));
    EXPECT_EQ(provider->GetPoint(3), nullptr);
    EXPECT_EQ(provider->GetPoint(-1), nullptr);

    // The current point is asked of the route each time.
    EXPECT_EQ(provider->GetCurrentPointIndex(), 1);
    route->current = 2;
    EXPECT_EQ(provider->GetCurrentPointIndex(), 2);

    EXPECT_EQ(provider->GoToPoint(0), 1);
    route->selects = false;
    EXPECT_EQ(provider->GoToPoint(2), 0);
    EXPECT_EQ(route->selected, (std::vector<int>{0, 2}));
}

TEST_F(GotoRoutePtListProviderTest, GoToPointOutsideTheRoutesPointsChangesNothing)
{
    const std::unique_ptr<IGotoRoutePtListProvider> provider = CreateGotoRoutePtListProvider(route);
    ASSERT_NE(provider, nullptr);
    for (const int index : {3, -1, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(provider->GoToPoint(index), 0);
    }
    EXPECT_TRUE(route->selected.empty());
}

TEST_F(GotoRoutePtListProviderTest, NoProviderForARouteWithoutStoredData)
{
    // A route that is not over stored points (a go-to route).
    route->pointList = false;
    EXPECT_EQ(CreateGotoRoutePtListProvider(route), nullptr);
    route->pointList = true;

    // No data for the route's id.
    route->id = kStoredRoute + 16;
    EXPECT_EQ(CreateGotoRoutePtListProvider(route), nullptr);
    route->id = kStoredRoute;

    // Data whose points cannot be read.
    std::static_pointer_cast<FakeRouteData>(routesData->routes[kStoredRoute])->points = nullptr;
    EXPECT_EQ(CreateGotoRoutePtListProvider(route), nullptr);
    routesData->Store(kStoredRoute, {"Start"});

    EXPECT_EQ(CreateGotoRoutePtListProvider(IRoutePtr()), nullptr);

    // No routes data manager at all.
    SetRoutesDataManagerMaker(nullptr);
    EXPECT_EQ(CreateGotoRoutePtListProvider(route), nullptr);
}

// One line per command: its identifier, with the record of the trip switch.
class NavInfoRecorder : public cvnBCComponent {
public:
    void ProcessData(cvnData* item) override
    {
        std::lock_guard<std::mutex> hold(lock);
        char line[32];
        std::snprintf(line, sizeof line, "%08X", item->GetDataID());
        std::string text = line;
        if (auto* trip = dynamic_cast<cvnCDataItem<ActiveTrackRecordingState>*>(item))
            text += " " + std::to_string(trip->Record().state) + "," + std::to_string(trip->Record().flag);
        commands.push_back(text);
    }
    std::vector<std::string> Taken()
    {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<std::string> taken;
        taken.swap(commands);
        return taken;
    }

    std::mutex lock;
    std::vector<std::string> commands;
};

// The route calculation manager's slot that the routing method reaches.
class RoutingMethodReceiver : public QObject {
    Q_OBJECT
public slots:
    void OnRoutingMethodChanged(int method) { methods.push_back(method); }

public:
    std::vector<int> methods;
};

class CalculationManagerServices : public IActiveRouteServices {
public:
    bool HasActiveRoute() override { return false; }
    bool ActiveRoute(ActiveRouteState&) override { return false; }
    int CurrentTargetIndex() override { return -1; }
    bool RoutePoint(int, PointInfo&) override { return false; }
    QObject* RouteCalculationManager() override { return &receiver; }
    int ActiveTripStatus() override { return 0; }
    std::shared_ptr<const IRouteManeuverTable> ActiveManeuverTable() override { return nullptr; }
    RoutingMethodReceiver receiver;
};

class FakeAbItem : public RecentDestinationLinks::IAbItem {
public:
    void SetType(int value) override { type = value; }
    void SetName(const QString& value) override { name = value; }
    void SetIconText(const QString& value) override { icon = value; }
    void SetDescription(const QString& value) override { description = value; }
    void SetPosition(double lat, double lon) override
    {
        latitude = lat;
        longitude = lon;
    }
    int type = -1;
    QString name;
    QString icon;
    QString description;
    double latitude = 0.0;
    double longitude = 0.0;
    int updates = 0;
    int saves = 0;
};

class FakeAddressBook : public RecentDestinationLinks::IAddressBookDataManager {
public:
    void SetMode(int value) override { mode = value; }
    RecentDestinationLinks::IAbItemPtr Find(const QString& name, const QString& icon, double latitude, double longitude) override
    {
        for (const std::shared_ptr<FakeAbItem>& item : stored) {
            if (item->name == name && item->icon == icon && item->latitude == latitude && item->longitude == longitude)
                return item;
        }
        return nullptr;
    }
    RecentDestinationLinks::IAbItemPtr NewItem() override { return std::make_shared<FakeAbItem>(); }
    bool Update(const RecentDestinationLinks::IAbItemPtr& item) override
    {
        ++std::static_pointer_cast<FakeAbItem>(item)->updates;
        return true;
    }
    bool Save(const RecentDestinationLinks::IAbItemPtr& item) override
    {
        auto entry = std::static_pointer_cast<FakeAbItem>(item);
        ++entry->saves;
        if (Find(entry->name, entry->icon, entry->latitude, entry->longitude) == nullptr)
            stored.push_back(entry);
        return true;
    }
    int mode = -1;
    std::vector<std::shared_ptr<FakeAbItem>> stored;
};

constexpr uint32_t kActiveProfile = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ACTIVE_PROFILE);
constexpr uint32_t kRoutingMethod = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ROUTING_METHOD);
constexpr uint32_t kRememberedRoute = SettingsSchema::SettingId(SettingsSchema::kCurrentRouteInternal, 0);

class RouteStateListenerTest : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        StartStore();
        // The manager's table owns what is entered in it.
        navInfo = new NavInfoRecorder;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x04000000, navInfo), 0);
        SetActiveRouteServices(&calculation);
        SetAddressBookDataManagerMaker([this] { return addresses; });
        SetRouteOfTypeMaker([this](int type) {
            made.push_back(type);
            auto* route = new FakeRoute(type, &destroyed);
            route->restores = restores;
            return IRoutePtr(route);
        });
    }
    void TearDown() override
    {
        SetRouteOfTypeMaker(nullptr);
        SetAddressBookDataManagerMaker(nullptr);
        SetActiveRouteServices(nullptr);
        SettingsStoreTest::TearDown();
    }

    // The recording settings, as "track started, paused, trip, backtrack".
    void SetFlags(const std::string& flags)
    {
        using namespace RecordingIds;
        const uint32_t ids[] = {kTrackRecordingStarted, kTrackRecordingPaused, kTripRecordingStarted, kBacktrackMode};
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(store->SetValue(ids[i], Int(flags[i] == '1')), 0);
    }
    static std::string Flags()
    {
        return std::to_string(IsTrackRecordingStarted()) + std::to_string(IsTrackRecordingPaused()) +
               std::to_string(IsTripRecordingStarted()) + std::to_string(IsBacktrackMode());
    }
    static std::optional<int> IntSetting(uint32_t id)
    {
        cvnCDataItem<cvnCSettingValue> item(id, true);
        if (cvnCManager::GetData(&item) != 0 || item.Record().GetKind() != cvnCSettingValue::kInt)
            return std::nullopt;
        return item.Record().GetInt();
    }
    static QString TextSetting(uint32_t id)
    {
        cvnCDataItem<cvnCSettingValue> item(id, true);
        if (cvnCManager::GetData(&item) != 0 || item.Record().GetText() == nullptr)
            return QString();
        return QString::fromUtf16(item.Record().GetText());
    }

    RouteStateListener listener;
    NavInfoRecorder* navInfo = nullptr;
    CalculationManagerServices calculation;
    FakeSettingsServices settingsServices;
    std::shared_ptr<FakeAddressBook> addresses = std::make_shared<FakeAddressBook>();
    std::vector<int> made;
    int destroyed = 0;
    bool restores = true;
};

TEST_F(RouteStateListenerTest, RoutingMethodToRestoreFollowsTheActiveProfile)
{
    // The routing engine has loaded no profiles: pedestrian and bike routing are not available.
    ASSERT_FALSE(cvnRC_IsProfileAvailable(8));
    ASSERT_FALSE(cvnRC_IsProfileAvailable(9));
    ASSERT_EQ(store->SetValue(kRoutingMethod, Int(3)), 0);
    const int expected[] = {0, 0, 0, 3, -1, -1, -1, -1};
    for (int profile = 0; profile < 8; ++profile) {
        SCOPED_TRACE(profile);
        ASSERT_EQ(store->SetValue(kActiveProfile, Int(profile)), 0);
        int method = 42;
        listener.RestoreRoute(nullptr, method);
        EXPECT_EQ(method, expected[profile]);
    }
    // The listener only answers: the route manager applies the method.
    EXPECT_EQ(IntSetting(kRoutingMethod), 3);
    EXPECT_TRUE(calculation.receiver.methods.empty());

    // Without map display settings off-road routing is set at once.
    settingsServices.mapDisplayState = 0;
    ASSERT_EQ(store->SetValue(kActiveProfile, Int(3)), 0);
    int method = 42;
    listener.RestoreRoute(nullptr, method);
    EXPECT_EQ(method, -1);
    EXPECT_EQ(IntSetting(kRoutingMethod), 0);
    EXPECT_EQ(calculation.receiver.methods, std::vector<int>{0});
}

TEST_F(RouteStateListenerTest, RestoresTheRememberedRouteOfItsType)
{
    struct Case {
        const char* name;
        cvnCSettingValue stored;
        std::vector<int> made;
    };
    const Case cases[] = {
        {"go-to", Int(0), {0}},
        {"saved route", Int(1), {1}},
        {"track route", Int(2), {2}},
        {"none", Int(255), {}},
        {"not an integer", Text(u"1"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(store->SetValue(kRememberedRoute, c.stored), 0);
        made.clear();
        int method = 0;
        const IRoutePtr route = listener.RestoreRoute(nullptr, method);
        EXPECT_EQ(made, c.made);
        ASSERT_EQ(route.isNull(), c.made.empty());
        if (!route.isNull()) {
            EXPECT_EQ(route->GetRouteType(), c.made.front());
            EXPECT_EQ(dynamic_cast<FakeRoute&>(*route).restoredFrom, std::vector<int>{9});
        }
    }

    // A route that cannot restore itself is dropped.
    ASSERT_EQ(store->SetValue(kRememberedRoute, Int(1)), 0);
    restores = false;
    destroyed = 0;
    int method = 0;
    EXPECT_TRUE(listener.RestoreRoute(nullptr, method).isNull());
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RouteStateListenerTest, SavesTheRoutesTypeOrNone)
{
    const auto route = QSharedPointer<FakeRoute>::create(RouteManager::kTrackRoute);
    listener.SaveRouteState(nullptr, route);
    EXPECT_EQ(IntSetting(kRememberedRoute), 2);
    EXPECT_EQ(route->savedTo, std::vector<int>{9});

    listener.SaveRouteState(nullptr, RouteManager::IRoutePtrConst());
    EXPECT_EQ(IntSetting(kRememberedRoute), 255);
    int method = 0;
    EXPECT_TRUE(listener.RestoreRoute(nullptr, method).isNull());
    EXPECT_TRUE(made.empty());
}

TEST_F(RouteStateListenerTest, ARouteThatNeedsConversionStartsAsItsConvertedRoute)
{
    const auto preview = QSharedPointer<FakeRoute>::create(RouteManager::kTrackRoute);
    EXPECT_EQ(listener.OnRouteStarting(nullptr, preview, false), preview);

    preview->needsConversion = true;
    preview->converted = IRoutePtr(new FakeRoute(RouteManager::kTrackRoute));
    EXPECT_EQ(listener.OnRouteStarting(nullptr, preview, false), preview->converted);

    // Nothing to start when the conversion fails.
    preview->converted.reset();
    EXPECT_TRUE(listener.OnRouteStarting(nullptr, preview, false).isNull());

    const auto gotoRoute = QSharedPointer<FakeRoute>::create(RouteManager::kGotoRoute);
    gotoRoute->pointList = false;
    EXPECT_EQ(listener.OnRouteStarting(nullptr, gotoRoute, false), gotoRoute);
}

TEST_F(RouteStateListenerTest, TripCommandsOnlyWhileTheUserRecordsNoTrip)
{
    const auto route = QSharedPointer<FakeRoute>::create(RouteManager::kGotoRoute);
    struct Case {
        const char* flags;
        bool restoring;
        std::vector<std::string> started;
        std::vector<std::string> stopped;
    };
    const Case cases[] = {
        {"0000", false, {"04002007 1,1"}, {"04002007 1,0"}},
        {"1010", false, {}, {}},
        // A resumed route starts no trip, but its stop ends one.
        {"0000", true, {}, {"04002007 1,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flags) + (c.restoring ? " restoring" : ""));
        SetFlags(c.flags);
        ASSERT_EQ(store->SetValue(RecordingIds::kTripAverageTimeToFind, Text(u"90(3)")), 0);
        navInfo->Taken();
        listener.OnRouteStarted(nullptr, route, c.restoring);
        EXPECT_EQ(navInfo->Taken(), c.started);
        EXPECT_EQ(TextSetting(RecordingIds::kTripAverageTimeToFind),
                  c.started.empty() ? QStringLiteral("90(3)") : QStringLiteral("0(0)"));
        listener.OnRouteStopped(nullptr, route, false);
        EXPECT_EQ(navInfo->Taken(), c.stopped);
        EXPECT_EQ(Flags(), c.flags);
    }
}

TEST_F(RouteStateListenerTest, StoppingARouteClearsBacktracking)
{
    const auto route = QSharedPointer<FakeRoute>::create(RouteManager::kTrackRoute);
    struct Case {
        const char* before;
        const char* after;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"1111", "1010", {"04002005"}},                  // backtracking during a trip
        {"1001", "1000", {"04002007 1,0", "04002005"}},  // backtracking, no trip
        {"1000", "1000", {"04002007 1,0"}},              // recording goes on
        {"1110", "1110", {}},                            // paused with the trip
        {"1100", "1000", {"04002007 1,0", "04002005"}},  // paused without a trip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        SetFlags(c.before);
        navInfo->Taken();
        listener.OnRouteStopped(nullptr, route, false);
        EXPECT_EQ(Flags(), c.after);
        EXPECT_EQ(navInfo->Taken(), c.commands);
    }
}

TEST_F(RouteStateListenerTest, ADestinationIsUpdatedRatherThanAddedTwice)
{
    const auto route = QSharedPointer<FakeRoute>::create(RouteManager::kGotoRoute);
    route->pointList = false;
    route->current = 0;
    PointInfo lake;
    lake.name = QStringLiteral("Lake");
    lake.secondText = QStringLiteral("North shore");
    lake.latitude = 46.5;
    lake.longitude = 7.25;
    route->points[0] = lake;

    listener.AddRecentDestination(route);
    EXPECT_EQ(addresses->mode, 1);
    ASSERT_EQ(addresses->stored.size(), 1u);
    const FakeAbItem& entry = *addresses->stored[0];
    EXPECT_EQ(entry.type, 0);
    EXPECT_EQ(entry.name, lake.name);
    EXPECT_EQ(entry.icon, lake.icon.ToText());
    EXPECT_EQ(entry.description, lake.secondText);
    EXPECT_EQ(entry.latitude, 46.5);
    EXPECT_EQ(entry.longitude, 7.25);
    EXPECT_EQ(entry.saves, 1);

    listener.AddRecentDestination(route);
    ASSERT_EQ(addresses->stored.size(), 1u);
    EXPECT_EQ(entry.updates, 1);
    EXPECT_EQ(entry.saves, 2);

    // Another place is another entry.
    route->points[0].longitude = 7.5;
    listener.AddRecentDestination(route);
    EXPECT_EQ(addresses->stored.size(), 2u);

    // A route that gives no current point (its guidance did not start) keeps nothing.
    route->current = -1;
    listener.AddRecentDestination(route);
    EXPECT_EQ(addresses->stored.size(), 2u);
}

}  // namespace

#include "RouteProvidersTest.moc"
