// Waypoints over a real store: new-waypoint defaults and name prefixes, altitudes, deleting,
// the list's cache of recent objects, projection, bounding boxes; the query texts built and
// read back; the recent symbols.
#include "CWaypoint.h"
#include "CWaypointsDataManager.h"
#include "CWaypointsSSProvider.h"
#include "NullNavFieldsServices.h"
#include "GeocacheInterfaces.h"
#include "CNavFieldsProvider.h"
#include "MapServiceLinks.h"
#include "NavFieldsServices.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "UdoStoreFixture.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace UgdsManagerTesting;
using namespace Waypoints;
using UserDataObjects::UdoID_t;

class WaypointsTest : public UdoStoreTest {
protected:
    void SetUp() override
    {
        UdoStoreTest::SetUp();
        CreateWaypointsDataManager(data_);
        ASSERT_TRUE(data_);
    }
    void TearDown() override
    {
        data_.reset();
        UdoStoreTest::TearDown();
    }

    UdoID_t Store(const QString& name, double lat, double lon)
    {
        IWaypointPtr wp = data_->CreateWaypoint(lat, lon, -9999.0, name);
        EXPECT_EQ(wp->Save(), 0) << name.toStdString();
        return wp->GetId();
    }

    // The number of ele elements of the stored text, by xmllint.
    int EleCount(UdoID_t id)
    {
        const QByteArray text = M().ReadObjectText(id, 1);
        const std::string file = Host("wpt.gpx");
        QFile out(QString::fromStdString(file));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        const std::string command = "xmllint --xpath \"count(//*[local-name()='ele'])\" " + file;
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        char buffer[32] = {};
        const size_t read = pipe != nullptr ? fread(buffer, 1, sizeof buffer - 1, pipe) : 0;
        if (pipe != nullptr)
            pclose(pipe);
        return read > 0 ? std::atoi(buffer) : -1;
    }

    IWaypointsDataManagerPtr data_;
};

TEST_F(WaypointsTest, NewWaypointTakesDefaultsAndSavingStoresTheNamePrefix)
{
    textSettings_[kWaypointNamePrefix] = QStringLiteral("Camp");
    textSettings_[kMruWaypointIcons] = QStringLiteral("Anchor");
    IWaypointPtr wp = data_->CreateObject();
    auto* raw = dynamic_cast<CWaypoint*>(wp.data());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(wp->GetId(), 0u);
    EXPECT_TRUE(wp->GetName().startsWith(QStringLiteral("Camp"))) << wp->GetName().toStdString();
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kType), QStringLiteral("Waypoint"));
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kLat), QStringLiteral("46.500000000000"));
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kLon), QStringLiteral("7.250000000000"));
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kEle), QStringLiteral("480.00"));
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kSym), QStringLiteral("Anchor"));
    EXPECT_EQ(wp->GetSymbolId(), 3);

    struct Case {
        QString name;
        QString prefix;
    };
    for (const Case& c : {Case{QStringLiteral("WP012 3"), QStringLiteral("WP")}, Case{QStringLiteral("123"), QString()},
                          Case{QStringLiteral("Hut 7b"), QStringLiteral("Hut 7b")}}) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(wp->SetName(c.name));
        writes_.clear();
        ASSERT_EQ(wp->Save(), 0);
        EXPECT_NE(wp->GetId(), 0u);
        ASSERT_EQ(writes_.size(), 1u);
        EXPECT_EQ(std::get<0>(writes_[0]), kWaypointNamePrefix);
        EXPECT_EQ(std::get<1>(writes_[0]), c.prefix);
        EXPECT_FALSE(std::get<2>(writes_[0]));  // no file write
    }
    const UdoID_t id = wp->GetId();
    IWaypointPtr again = data_->GetObject(id);
    EXPECT_EQ(again->GetName(), QStringLiteral("Hut 7b"));
    EXPECT_EQ(again->GetSymbolId(), 3);
}

TEST_F(WaypointsTest, AMissingAltitudeIsNeverStoredAsAnElevation)
{
    // The receiver gives no altitude: the new waypoint must not carry -9999 as its elevation.
    currentAltitude_ = -9999.0;
    IWaypointPtr noAltitude = data_->CreateObject();
    ASSERT_EQ(noAltitude->Save(), 0);
    EXPECT_EQ(EleCount(noAltitude->GetId()), 0);
    IWaypointPtr read = data_->GetObject(noAltitude->GetId());
    EXPECT_EQ(read->GetPosition().altitude, -9999.0);
    EXPECT_EQ(read->GetPositionInfo()->GetAltitudeText(), QStringLiteral(" ----- "));
    EXPECT_EQ(read->GetPositionInfo()->GetAltitudeDifferenceText(), QStringLiteral(" ----- "));

    currentAltitude_ = 512.345;
    IWaypointPtr withAltitude = data_->CreateObject();
    ASSERT_EQ(withAltitude->Save(), 0);
    EXPECT_EQ(EleCount(withAltitude->GetId()), 1);
    EXPECT_DOUBLE_EQ(data_->GetObject(withAltitude->GetId())->GetPosition().altitude, 512.35);

    // Positioned waypoints, and the edits: only a valid altitude is written.
    IWaypointPtr positioned = data_->CreateWaypoint(46.0, 7.0, -9999.0, QStringLiteral("Low"));
    auto* raw = dynamic_cast<CWaypoint*>(positioned.data());
    EXPECT_FALSE(raw->Record()->GetSetMask() & CWaypoint::kEle);
    const double high = 1200.5;
    positioned->SetAltitude(&high);
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kEle), QStringLiteral("1200.50"));
    positioned->SetAltitudeText(QStringLiteral(" ----- "));  // the missing text changes nothing
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kEle), QStringLiteral("1200.50"));
    positioned->SetAltitudeText(QStringLiteral("830 m"));
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kEle), QStringLiteral("830.00"));
    const double none = -9999.0;
    positioned->SetAltitude(&none);
    EXPECT_FALSE(raw->Record()->GetSetMask() & CWaypoint::kEle);
}

// The creation time is the device's clock (in UTC), not the host's: both ways of making one.
TEST_F(WaypointsTest, NewWaypointsAreStampedWithTheDeviceClock)
{
    cvnHost::SetSystemTimeSource(&UgdsManagerTesting::FixedClock);
    IWaypointPtr current = data_->CreateObject();
    IWaypointPtr positioned = data_->CreateWaypoint(46.0, 7.0, 500.0, QStringLiteral("Hut"));
    cvnHost::SetSystemTimeSource(nullptr);
    for (const IWaypointPtr& wp : {current, positioned}) {
        auto* raw = dynamic_cast<CWaypoint*>(wp.data());
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kTime), QStringLiteral("2024-05-17T09:41:07Z"));
    }
}

TEST_F(WaypointsTest, DeletingANewWaypointCallsNothingAndAStoredOneAnnouncesItself)
{
    QSignalSpy notices(&M(), &UserDataObjects::UgdsManager::ObjectChangeNotify);
    IWaypointPtr fresh = data_->CreateWaypoint(46.0, 7.0, 100.0, QStringLiteral("Fresh"));
    EXPECT_EQ(fresh->Delete(), 0);
    EXPECT_EQ(notices.count(), 0);

    ASSERT_EQ(fresh->Save(), 0);
    const UdoID_t id = fresh->GetId();
    notices.clear();
    EXPECT_EQ(fresh->Delete(), 0);
    EXPECT_EQ(fresh->GetId(), 0u);
    EXPECT_EQ(fresh->GetSymbolId(), 0);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices[0][1].toUInt(), id);
    EXPECT_EQ(notices[0][2].toUInt(), 0u);
    // A record that is gone reads as a placeholder.
    EXPECT_EQ(data_->GetObject(id)->GetName(), QStringLiteral("Error! (ID:%1)").arg(id));
}

TEST_F(WaypointsTest, ListKeepsSixteenRecentObjects)
{
    for (int i = 0; i < 17; ++i)
        Store(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), 46.0 + i * 0.01, 7.0);
    IWaypointListPtr list = data_->CreateList(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NO_CHILD_WPTS"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 17);
    auto* raw = dynamic_cast<CWaypointList*>(list.data());
    const IWaypointPtr first = list->GetItem(0);
    EXPECT_EQ(first->GetName(), QStringLiteral("P00"));
    EXPECT_EQ(list->GetItem(0), first);  // a hit gives the cached object
    for (int i = 1; i < 16; ++i)
        list->GetItem(i);
    list->GetItem(0);  // P00 is now the most recent, P01 the least
    list->GetItem(16);
    EXPECT_TRUE(raw->IsCached(list->GetID(0)));
    EXPECT_FALSE(raw->IsCached(list->GetID(1)));
    EXPECT_TRUE(raw->IsCached(list->GetID(16)));
    EXPECT_FALSE(list->GetItem(17));
    EXPECT_FALSE(list->GetItem(-1));
    EXPECT_FALSE(data_->CreateList(QString()));
    EXPECT_FALSE(data_->GetObject(0));
}

TEST_F(WaypointsTest, BoundingBoxStartsAtTheCurrentPosition)
{
    Store(QStringLiteral("N1"), 46.8, 7.6);
    Store(QStringLiteral("N2"), 47.1, 7.4);
    Store(QStringLiteral("N3"), 48.0, 9.0);
    IWaypointListPtr list = data_->CreateList(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NO_CHILD_WPTS"));
    double minLat = 0, minLon = 0, maxLat = 0, maxLon = 0;
    ASSERT_TRUE(data_->GetBoundingBox(list, 0, 2, &minLat, &minLon, &maxLat, &maxLon));
    EXPECT_DOUBLE_EQ(minLat, 46.5);  // the current position is the south-west corner
    EXPECT_DOUBLE_EQ(minLon, 7.25);
    EXPECT_DOUBLE_EQ(maxLat, 47.1);
    EXPECT_DOUBLE_EQ(maxLon, 7.6);
    ASSERT_TRUE(data_->GetBoundingBox(list, 1, 99, &minLat, &minLon, &maxLat, &maxLon));  // cut at the end
    EXPECT_DOUBLE_EQ(maxLat, 48.0);
    for (auto [start, count] : {std::pair{-1, 1}, std::pair{3, 1}, std::pair{0, 0}})
        EXPECT_FALSE(data_->GetBoundingBox(list, start, count, &minLat, &minLon, &maxLat, &maxLon)) << start;
    EXPECT_FALSE(data_->GetBoundingBox({}, 0, 1, &minLat, &minLon, &maxLat, &maxLon));
}

TEST_F(WaypointsTest, ProjectionMatchesTheSphereAndDropsTheAltitude)
{
    // Destinations by make_waypoint_projection_reference.sh (GeodSolve on the platform's sphere).
    struct Case {
        double lat, lon;
        QString bearing, distance;
        double wantLat, wantLon;
    };
    for (const Case& c : {Case{46.5, 7.25, QStringLiteral("450"), QStringLiteral("1000"), 46.499999, 7.263074},
                          Case{46.5, 7.25, QStringLiteral("-400"), QStringLiteral("2500"), 46.517233, 7.228984},
                          Case{-33.9, 151.2, QStringLiteral("180"), QStringLiteral("1000"), -33.908999, 151.2}}) {
        SCOPED_TRACE(c.bearing.toStdString());
        current_ = {c.lon, c.lat, 300.0};
        IWaypointPtr wp = data_->CreateWaypoint(10.0, 10.0, 250.0, QStringLiteral("Moved"));
        wp->Project(c.bearing, c.distance, 0);
        const UserDataObjects::UdoPosition p = wp->GetPosition();
        EXPECT_NEAR(p.latitude, c.wantLat, 1e-6);
        EXPECT_NEAR(p.longitude, c.wantLon, 1e-6);
        EXPECT_EQ(p.altitude, -9999.0);
    }
}

// What the navigation-fields provider asks of its later owners: here only a declination of 10.
class DeclinationOfTen : public NullNavFieldsServices {
public:
    float MagneticDeclination(float, float, float) override { return 10.0f; }
};

TEST_F(WaypointsTest, ProjectionTakesTheBearingInTheUsersNorthReference)
{
    const auto projected = [this](const QString& bearing) {
        IWaypointPtr wp = data_->CreateWaypoint(10.0, 10.0, 250.0, QStringLiteral("Moved"));
        wp->Project(bearing, QStringLiteral("1000"), 0);
        return wp->GetPosition();
    };
    // Nobody holds the provider: the bearing is taken as it is, and no provider is made.
    const UserDataObjects::UdoPosition at80 = projected(QStringLiteral("80"));
    const UserDataObjects::UdoPosition at90 = projected(QStringLiteral("90"));
    EXPECT_FALSE(CNavFieldsProvider::Exists());

    DeclinationOfTen declination;
    SetNavFieldsServices(&declination);
    CNavFieldsProvider* provider = CNavFieldsProvider::Instance();
    const uint32_t northReference = SettingsSchema::CurrentSettingId(SettingsSchema::Key::NORTH_REFERENCE);
    struct Case {
        int reference;  // 0 magnetic, 1 true
        UserDataObjects::UdoPosition want;
    };
    for (const Case& c : {Case{0, at80}, Case{1, at90}}) {
        SCOPED_TRACE(c.reference);
        auto* item = dynamic_cast<SettingItem*>(provider->FindData(northReference, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->Record().SetInt(c.reference);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(northReference), 0);
        const UserDataObjects::UdoPosition p = projected(QStringLiteral("90"));
        EXPECT_NEAR(p.latitude, c.want.latitude, 1e-9);
        EXPECT_NEAR(p.longitude, c.want.longitude, 1e-9);
    }
    provider->Release();
    SetNavFieldsServices(nullptr);
    EXPECT_FALSE(CNavFieldsProvider::Exists());
}

TEST_F(WaypointsTest, EditsGoToTheirFieldsAndGoToRoutesNameTheWaypoint)
{
    IWaypointPtr wp = data_->CreateWaypoint(46.0, 7.0, 100.0, QStringLiteral("Edit"));
    auto* raw = dynamic_cast<CWaypoint*>(wp.data());
    EXPECT_FALSE(wp->SetSymbol(999));  // not in the table
    EXPECT_TRUE(wp->SetSymbol(7));
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kSym), QStringLiteral("Flag, Blue"));
    EXPECT_EQ(wp->GetSymbolId(), 7);
    wp->SetFavorite(true);
    EXPECT_TRUE(wp->IsFavorite());
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kFavorite), QStringLiteral("1"));
    EXPECT_TRUE(wp->SetComment(QStringLiteral("by the lake")));
    EXPECT_EQ(wp->GetComment(), QStringLiteral("by the lake"));
    wp->SetPosition(-12.5, 130.25);
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kLat), QStringLiteral("-12.500000000000"));
    EXPECT_EQ(wp->GetPosition().altitude, 100.0);
    EXPECT_EQ(wp->GetKind(), 1);
    EXPECT_FALSE(wp->IsChildWaypoint());
    EXPECT_TRUE(wp->GetChildCode().isEmpty());

    ASSERT_EQ(wp->Save(), 0);
    wp->CreateGotoRoute();
    ASSERT_EQ(gotoPoints_.size(), 1u);
    EXPECT_EQ(gotoPoints_[0].name, QStringLiteral("Edit"));
    EXPECT_EQ(gotoPoints_[0].objectType, 0);
    EXPECT_EQ(gotoPoints_[0].storeId, static_cast<int32_t>(wp->GetId()));
    EXPECT_EQ(gotoPoints_[0].latitude, -12.5);
    EXPECT_EQ(gotoPoints_[0].icon.set, 7);

    QSignalSpy edits(dynamic_cast<QObject*>(data_.data()), SIGNAL(EditObjectNotify(UserDataObjects::UdoID_t)));
    EXPECT_EQ(data_->EditObject(wp), wp);
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits[0][0].toUInt(), wp->GetId());
    EXPECT_FALSE(data_->EditObject({}));
}

// The route manager's link: go-to routes that keep their destination.
class GotoRouteDouble : public RouteManager::IGotoRoute {
public:
    int GetPointCount() const override { return 1; }
    int GetRouteType() const override { return RouteManager::kGotoRoute; }
    bool SaveState(int) const override { return false; }
    bool RestoreState(int) override { return false; }
    bool GetPoint(int index, PointInfo& point) const override
    {
        if (index != 0)
            return false;
        point = destination;
        return true;
    }
    int GetCurrentPointIndex() const override { return -1; }
    bool SetDestination(const PointInfo& point) override
    {
        destination = point;
        return true;
    }
    const PointInfo* GetDestination() const override { return &destination; }
    PointInfo destination;
};

class RouteLinkDouble : public IRouteManagerLink {
public:
    int StopActiveRoute() override { return 1; }
    RouteManager::IGotoRoute* CreateGotoRoute() override { return makes ? new GotoRouteDouble : nullptr; }
    bool makes = true;
};

TEST_F(WaypointsTest, GoToRoutesComeFromTheRouteManagersLink)
{
    UserDataObjects::UdoServices s;
    s.ugds = [this] { return manager_.get(); };
    UserDataObjects::SetUdoServices(s);  // the application's own route maker
    IWaypointPtr wp = data_->CreateWaypoint(46.25, 7.5, 640.0, QStringLiteral("Summit"));
    EXPECT_FALSE(wp->CreateGotoRoute());  // no route manager
    RouteLinkDouble link;
    SetRouteManagerLink(&link);
    const RouteManager::IRoutePtr route = wp->CreateGotoRoute();
    link.makes = false;
    const RouteManager::IRoutePtr none = wp->CreateGotoRoute();
    SetRouteManagerLink(nullptr);
    ASSERT_TRUE(route);
    EXPECT_FALSE(none);
    PointInfo point;
    ASSERT_TRUE(route->GetPoint(0, point));
    EXPECT_EQ(point.name, QStringLiteral("Summit"));
    EXPECT_EQ(point.latitude, 46.25);
    EXPECT_EQ(point.longitude, 7.5);
    EXPECT_EQ(point.altitude, 640.0);
    EXPECT_EQ(point.objectType, 0);
    EXPECT_EQ(point.kind, 1);
}

TEST_F(WaypointsTest, ChildWaypointShowsItsDescriptionAndGivesItsCode)
{
    WriteHost("HDD/in/cache.gpx",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.0\">"
              "<wpt lat=\"46.6\" lon=\"7.3\"><name>GC77</name><type>Geocache|Traditional Cache</type>"
              "<groundspeak:cache id=\"77\" xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\">"
              "<groundspeak:name>Box</groundspeak:name></groundspeak:cache></wpt>"
              "<wpt lat=\"46.61\" lon=\"7.31\"><name>PK77</name><desc>Parking</desc>"
              "<url>http://www.geocaching.com/seek/wpt.aspx?WID=1</url><type>Waypoint|Parking Area</type></wpt>"
              "</gpx>");
    ImportStatistics statistics;
    ASSERT_TRUE(M().ImportFile(QStringLiteral("\\HDD\\in\\cache.gpx"), &statistics, 0x183));
    QVector<UdoID_t> ids;
    ASSERT_TRUE(M().Search(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),CHILD_OF(\"GC77\")"), ids));
    ASSERT_EQ(ids.size(), 1);
    IWaypointPtr child = data_->GetObject(ids[0]);
    ASSERT_TRUE(child->IsChildWaypoint());
    EXPECT_EQ(child->GetName(), QStringLiteral("Parking"));
    EXPECT_EQ(child->GetChildCode(), QStringLiteral("PK77"));
    ASSERT_TRUE(child->SetName(QStringLiteral("Car park")));
    auto* raw = dynamic_cast<CWaypoint*>(child.data());
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kDesc), QStringLiteral("Car park"));
    EXPECT_EQ(raw->Record()->GetValue(CWaypoint::kName), QStringLiteral("PK77"));
}

// The waypoint and geocache lists and pages repaint on their manager's point notices. A
// position that moves at a steady speed changes no moving state: the timer's ticks, every
// second, are what make their distances follow it.
TEST_F(WaypointsTest, PointNoticesComeEverySecondWhileThePositionMoves)
{
    Geocaches::IGeocachesDataManagerPtr geocaches;
    Geocaches::CreateGeocachesDataManager(geocaches);
    ASSERT_TRUE(geocaches);
    QAction waypointList, geocacheList;
    ASSERT_TRUE(data_->ConnectPointInfoChanged(&waypointList, SLOT(trigger())));
    ASSERT_TRUE(geocaches->ConnectPointInfoChanged(&geocacheList, SLOT(trigger())));
    QSignalSpy waypointNotices(&waypointList, &QAction::triggered);
    QSignalSpy geocacheNotices(&geocacheList, &QAction::triggered);
    EXPECT_TRUE(waypointNotices.wait(5000));
    EXPECT_TRUE(geocacheNotices.count() > 0 || geocacheNotices.wait(5000));
}

TEST(WaypointQueries, BuildAndParseBack)
{
    struct Case {
        int sort;
        bool favourites;
        QString name;
        QString parent;
        QString text;  // empty: BuildQuery fails
    };
    const Case cases[] = {
        {4, false, QStringLiteral("Say \"hi\""), QString(),
         QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"Say \\\"hi\\\"\")")},
        {2, true, QStringLiteral("Lake"), QString(), QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(DATE),NAME(\"Lake\")")},
        {3, true, QString(), QString(), QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(TYPE),FROM_FAVORITES_LIST")},
        {1, false, QString(), QString(), QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NEAREST(%1, %2)),NO_CHILD_WPTS")},
        {4, true, QStringLiteral("x"), QStringLiteral("GC12AB"),
         QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),CHILD_OF(\"GC12AB\")")},
        {0, false, QString(), QString(), QString()},
        {5, false, QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CWaypointsSSProvider provider;
        provider.SetSortKind(&c.sort);
        provider.SetFavoritesOnly(&c.favourites);
        provider.SetNameFilter(c.name);
        provider.SetParentFilter(c.parent);
        QString built = QStringLiteral("stale");
        EXPECT_EQ(provider.BuildQuery(built), !c.text.isEmpty());
        EXPECT_EQ(built, c.text);
        bool favourites = true;
        provider.GetFavoritesOnly(&favourites);
        EXPECT_EQ(favourites, c.favourites && c.parent.isEmpty());
        if (c.text.isEmpty() || !c.parent.isEmpty())
            continue;
        CWaypointsSSProvider back;
        ASSERT_TRUE(back.Parse(built));
        int sort = 0;
        QString name;
        back.GetSortKind(&sort);
        back.GetNameFilter(&name);
        back.GetFavoritesOnly(&favourites);
        EXPECT_EQ(sort, c.sort);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(favourites, c.favourites && c.name.isEmpty());
    }

    CWaypointsSSProvider provider;
    EXPECT_TRUE(provider.Parse(QStringLiteral(
        "  search ( waypoints ) , sort_by ( nearest ( 46.5 , 7.25 ) ) , name ( \"Hut\" ) , from_favorites_list")));
    int sort = 0;
    bool favourites = false;
    QString name;
    provider.GetSortKind(&sort);
    provider.GetFavoritesOnly(&favourites);
    provider.GetNameFilter(&name);
    EXPECT_EQ(sort, 1);
    EXPECT_TRUE(favourites);
    EXPECT_EQ(name, QStringLiteral("Hut"));
    // Refused texts change nothing.
    EXPECT_FALSE(provider.Parse(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(GC_ID),NO_CHILD_WPTS")));
    EXPECT_FALSE(provider.Parse(QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME)")));
    provider.GetSortKind(&sort);
    EXPECT_EQ(sort, 1);
    // A text without the optional groups is read (Qt 6 lists no captures past the last match).
    EXPECT_TRUE(provider.Parse(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(DATE)")));
    provider.GetSortKind(&sort);
    provider.GetNameFilter(&name);
    provider.GetFavoritesOnly(&favourites);
    EXPECT_EQ(sort, 2);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(favourites);
    // The empty text resets; a reset keeps the filter texts.
    provider.SetNameFilter(QStringLiteral("kept"));
    EXPECT_TRUE(provider.Parse(QString()));
    provider.GetSortKind(&sort);
    provider.GetNameFilter(&name);
    EXPECT_EQ(sort, 1);
    EXPECT_EQ(name, QStringLiteral("kept"));
}

TEST_F(WaypointsTest, QueriesWithThePositionAndSettings)
{
    CWaypointsSSProvider provider;
    EXPECT_EQ(provider.BuildQueryWithPosition(),
              QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NEAREST(46.500000, 7.250000)),NO_CHILD_WPTS"));
    provider.SetNameFilter(QStringLiteral("100%1 & more"));
    EXPECT_EQ(provider.BuildQueryWithPosition(),
              QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NEAREST(46.500000, 7.250000)),NAME(\"100%1 & more\")"));
    ASSERT_TRUE(provider.SaveToSetting(0x1B00F001));
    EXPECT_EQ(textSettings_[0x1B00F001],
              QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NEAREST(%1, %2)),NAME(\"100%1 & more\")"));
    textSettings_[0x1B00F002] = QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(TYPE),NAME(\"A &amp; B\")");
    ASSERT_TRUE(provider.LoadFromSetting(0x1B00F002));
    QString name;
    provider.GetNameFilter(&name);
    EXPECT_EQ(name, QStringLiteral("A & B"));
    const int bad = 0;
    provider.SetSortKind(&bad);
    writes_.clear();
    EXPECT_FALSE(provider.SaveToSetting(0x1B00F001));
    EXPECT_TRUE(writes_.empty());
    EXPECT_TRUE(provider.BuildQueryWithPosition().isNull());
}

TEST_F(WaypointsTest, RecentSymbolsComeFirst)
{
    CWaypointsSSProvider provider;
    struct Case {
        int symbol;
        QString stored;
        QString want;
    };
    for (const Case& c : {Case{22, QStringLiteral("A;B;C;D;E"), QStringLiteral("C;A;B;D")},
                          Case{25, QStringLiteral("A;B;C;D;E"), QStringLiteral("F;A;B;C;D")},
                          Case{20, QStringLiteral(""), QStringLiteral("A;")},
                          Case{20, QStringLiteral("A"), QStringLiteral("A")}}) {
        SCOPED_TRACE(c.want.toStdString());
        textSettings_[kMruWaypointIcons] = c.stored;
        writes_.clear();
        ASSERT_TRUE(provider.AddRecentSymbol(c.symbol));
        EXPECT_EQ(textSettings_[kMruWaypointIcons], c.want);
        ASSERT_EQ(writes_.size(), 1u);
        EXPECT_TRUE(std::get<2>(writes_[0]));  // written to the file at once
    }
    settings_[kMruWaypointIconsToSave] = 1;
    textSettings_[kMruWaypointIcons] = QStringLiteral("A;B;C");
    ASSERT_TRUE(provider.AddRecentSymbol(3));
    EXPECT_EQ(textSettings_[kMruWaypointIcons], QStringLiteral("Anchor;A"));
    EXPECT_FALSE(provider.AddRecentSymbol(999));

    // The symbol list: the recent ones first, in the setting's order, each once.
    textSettings_[kMruWaypointIcons] = QStringLiteral("Flag, Blue;C;Nowhere");
    const UserDataObjects::ISymbolListPtr list = provider.GetSymbolList();
    ASSERT_EQ(list->Count(), 9);
    EXPECT_TRUE(list->IsWaypointKind());
    EXPECT_EQ(list->GetItem(0)->GetId(), 7);
    EXPECT_EQ(list->GetItem(0)->GetName(), QStringLiteral("Blue flag"));  // looked up again
    EXPECT_EQ(list->GetItem(1)->GetId(), 22);
    EXPECT_EQ(list->GetItem(2)->GetId(), 20);
    EXPECT_EQ(list->GetItem(8)->GetId(), 9);
    EXPECT_FALSE(list->GetItem(9));
}

}  // namespace
