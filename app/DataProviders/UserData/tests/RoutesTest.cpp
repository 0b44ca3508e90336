// Routes over a real store: new-route names and prefixes, summary texts, the elevation
// difference from the map, inserting within the limit, saving that fails, deleting the route
// being navigated; the point records of each kind of new point and the point views; the list
// and its query texts; the coverage path.
#include "CElevationRetriever.h"
#include "CRouteData.h"
#include "CRoutePoints.h"
#include "CRoutesDataManager.h"
#include "CWaypointsDataManager.h"
#include "IElevationSource.h"
#include "MapServiceLinks.h"
#include "RouteCoverage.h"
#include "RouteHeaderView.h"
#include "StoreRouteLinks.h"
#include "UdoStoreFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace UgdsManagerTesting;
using namespace Routes;
using UserDataObjects::UdoID_t;

// The map's elevations, by position.
class MapHeights final : public IElevationSource {
public:
    explicit MapHeights(std::function<int16_t(double longitude, double latitude)> height) : m_height(std::move(height)) {}
    uint16_t GetLevelCount() override { return 1; }
    int GetLevelInfo(int32_t, CElevationLevelInfo*) override { return 0; }
    uint32_t GetElevations(const double* points, int32_t count, int16_t* elevations) override
    {
        for (int32_t i = 0; i < count; ++i)
            elevations[i] = m_height(points[2 * i], -points[2 * i + 1]);
        return kElevationsFilled;
    }
    double GetElevationValue(const double* point) override { return m_height(point[0], -point[1]); }
    IElevationProfile* CreateProfile() override { return nullptr; }

private:
    std::function<int16_t(double, double)> m_height;
};

// A chosen place: its symbol kind picks the point's origin, its type code the symbol.
class Place final : public ns_PlaceSearch::IPOIAddressData {
public:
    explicit Place(int kind, int type = 77, double altitude = 12.5) : m_kind(kind), m_type(type), m_altitude(altitude)
    {
    }
    QString GetName() const override { return QStringLiteral("Kiosk"); }
    ns_PlaceSearch::GeoPosition3D GetPosition() const override { return {8.5, 47.25, m_altitude}; }
    int GetSymbolKind() const override { return m_kind; }
    int GetTypeCode() const override { return m_type; }
    int GetSpecificCode() const override { return 0xFFFF; }
    void AddAttribute(const QString&, const QString&) override {}

private:
    int m_kind;
    int m_type;
    double m_altitude;
};

struct Pt {
    double lat;
    double lon;
    double ele;
    const char* name;
};

class RoutesTest : public UdoStoreTest {
protected:
    void BeforeInit() override { ini_[QStringLiteral("MaxRoutePointsCount")] = QStringLiteral("5"); }
    void SetUp() override
    {
        UdoStoreTest::SetUp();
        CreateRoutesDataManager(data_);
        ASSERT_TRUE(data_);
    }
    void TearDown() override
    {
        SetElevationSourceMaker({});
        SetRouteServices({});
        data_.reset();
        UdoStoreTest::TearDown();
    }

    IRouteDataPtr Make(const QString& name, const std::vector<Pt>& points)
    {
        IRouteDataPtr route = data_->CreateObject();
        for (const Pt& p : points)
            EXPECT_TRUE(route->InsertPoint(route->CreatePoint(p.lat, p.lon, p.ele, QString::fromUtf8(p.name)), -1));
        if (!name.isEmpty())
            route->SetName(name);
        return route;
    }
    UdoID_t Store(const QString& name, const std::vector<Pt>& points)
    {
        IRouteDataPtr route = Make(name, points);
        EXPECT_TRUE(route->Save()) << name.toStdString();
        return route->GetId();
    }
    int StoredRoutes()
    {
        QVector<UdoID_t> ids;
        M().Search(QStringLiteral("SEARCH(ROUTES),SORT_BY(NAME)"), ids);
        return static_cast<int>(ids.size());
    }
    static const RoutePoint& RecordOf(const IRoutePointPtr& point)
    {
        return dynamic_cast<CRoutePoint&>(*point).Record();
    }

    const std::vector<Pt> three_{{46.5, 7.25, 500.0, "A"}, {46.51, 7.26, 520.0, "B"}, {46.52, 7.27, 560.0, "C"}};
    IRoutesDataManagerPtr data_;
};

TEST_F(RoutesTest, TheNameOfTheLastSavedRouteLeavesThePrefixOfTheNext)
{
    const struct {
        const char* name;
        const char* prefix;
    } cases[] = {{"Lake 12", "Lake"}, {"2010", ""}, {"Ridge walk 3 4", "Ridge walk"}};
    for (const auto& c : cases) {
        Store(QString::fromUtf8(c.name), three_);
        EXPECT_EQ(textSettings_[kRouteNamePrefix], QString::fromUtf8(c.prefix)) << c.name;
        const QString expected = M().MakeUniqueName(UGDS_Object_e::Route, QString::fromUtf8(c.prefix));
        EXPECT_EQ(data_->CreateObject()->GetName(), expected) << c.name;
    }
    EXPECT_EQ(StoredRoutes(), 3);
}

TEST_F(RoutesTest, SummaryTextsOfOneAndOfSeveralPoints)
{
    const UdoID_t one = Store(QStringLiteral("Single"), {{46.5, 7.25, 500.0, "A"}});
    const UdoID_t three = Store(QStringLiteral("Three"), three_);
    IRouteDataPtr single = data_->GetObject(one);
    EXPECT_EQ(single->GetName(), QStringLiteral("Single"));
    EXPECT_EQ(single->GetPointCountText(), QStringLiteral("1"));
    EXPECT_FALSE(single->HasMoreThanOnePoint());
    EXPECT_EQ(single->GetLengthText(), QStringLiteral(" ----- "));

    IRouteDataPtr route = data_->GetObject(three);
    EXPECT_EQ(route->GetKind(), 0x80);
    EXPECT_EQ(route->GetPointCountText(), QStringLiteral("3"));
    EXPECT_TRUE(route->HasMoreThanOnePoint());
    EXPECT_NE(route->GetLengthText(), QStringLiteral(" ----- "));
    EXPECT_EQ(route->GetElevationDifferenceText(), formatter_.FormatDistanceText(60.0, true));
    EXPECT_FALSE(route->GetFilePath().isEmpty());
    EXPECT_EQ(route->GetMaxPointCount(), 5);

    double minLat = 0, minLon = 0, maxLat = 0, maxLon = 0;
    ASSERT_TRUE(data_->GetRouteBoundingBox(three, &minLat, &minLon, &maxLat, &maxLon));
    EXPECT_NEAR(minLat, 46.5, 1e-5);
    EXPECT_NEAR(minLon, 7.25, 1e-5);
    EXPECT_NEAR(maxLat, 46.52, 1e-5);
    EXPECT_NEAR(maxLon, 7.27, 1e-5);
    EXPECT_FALSE(data_->GetRouteBoundingBox(0x7F8, &minLat, &minLon, &maxLat, &maxLon));
}

TEST_F(RoutesTest, MissingStoredElevationsComeFromTheMap)
{
    // No map while the route is made: its points keep -9999.
    const UdoID_t id = Store(QStringLiteral("Flat"), {{46.5, 7.25, -9999.0, "A"}, {46.6, 7.35, -9999.0, "B"}});
    EXPECT_EQ(data_->GetObject(id)->GetElevationDifferenceText(), QStringLiteral(" ----- "));
    SetElevationSourceMaker([] {
        return std::make_unique<MapHeights>([](double, double lat) { return int16_t(lat > 46.55 ? 900 : 400); });
    });
    EXPECT_EQ(data_->GetObject(id)->GetElevationDifferenceText(), formatter_.FormatDistanceText(500.0, true));
}

TEST_F(RoutesTest, APlaceWithoutAltitudeTakesTheMapsElevation)
{
    SetElevationSourceMaker([] { return std::make_unique<MapHeights>([](double, double) { return int16_t(640); }); });
    IRouteDataPtr route = data_->CreateObject();
    const IRoutePointPtr point = route->CreatePointFromPlace(
        ns_PlaceSearch::IPOIAddressData_Ptr(new Place(5, 77, ns_PlaceSearch::GeoPosition3D::kNoAltitude)));
    ASSERT_TRUE(point);
    int32_t ele;
    std::memcpy(&ele, reinterpret_cast<const unsigned char*>(&RecordOf(point)) + 16, 4);
    EXPECT_EQ(ele >> 8, 640 * 256);
}

TEST_F(RoutesTest, InsertingStopsAtTheLimitAndRefusesPointsOfTheSameRoute)
{
    const UdoID_t id = Store(QStringLiteral("Five"), {{46.5, 7.25, 1, "1"}, {46.5, 7.26, 1, "2"}, {46.5, 7.27, 1, "3"},
                                                      {46.5, 7.28, 1, "4"}, {46.5, 7.29, 1, "5"}});
    IRouteDataPtr full = data_->GetObject(id);
    ASSERT_EQ(full->GetPoints()->Count(), 5);
    EXPECT_FALSE(full->InsertPoint(full->CreatePoint(46.0, 7.0, 1.0, QStringLiteral("6")), 0));
    EXPECT_EQ(full->GetPoints()->Count(), 5);

    const IRoutePointPtr own = full->GetPoints()->GetPoint(2);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetId(), id);
    IRouteDataPtr other = Make(QStringLiteral("Other"), {{46.0, 7.0, 1.0, "X"}});
    EXPECT_FALSE(full->InsertPoint(own, 0));
    const IRoutePointPtr copied = other->InsertPoint(own, 0);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetName(), QStringLiteral("3"));
    EXPECT_EQ(other->GetPoints()->GetPoint(0)->GetName(), QStringLiteral("3"));
    // An index beyond the end appends.
    EXPECT_TRUE(other->InsertPoint(own, 99));
    EXPECT_EQ(other->GetPointCountText(), QStringLiteral("3"));
}

TEST_F(RoutesTest, AFailedTextUpdateKeepsTheIdAndStoresNoSecondRoute)
{
    const UdoID_t id = Store(QStringLiteral("Gone"), three_);
    IRouteDataPtr route = data_->GetObject(id);
    route->SetComment(QStringLiteral("changed"));
    ASSERT_TRUE(route->DeletePoint(0));
    // Deleted through another object: the text update can no longer read the stored text.
    ASSERT_TRUE(data_->GetObject(id)->Delete());
    EXPECT_EQ(StoredRoutes(), 0);
    EXPECT_FALSE(route->Save());
    EXPECT_EQ(route->GetId(), id);
    EXPECT_FALSE(route->Save());
    EXPECT_EQ(StoredRoutes(), 0);
}

TEST_F(RoutesTest, ChangesOfASavedRouteAreStored)
{
    const UdoID_t id = Store(QStringLiteral("Edit"), three_);
    IRouteDataPtr route = data_->GetObject(id);
    route->SetComment(QStringLiteral("by the lake"));
    route->SetFavorite(true);
    ASSERT_TRUE(route->GetPointForEdit(1)->SetName(QStringLiteral("Middle")));
    ASSERT_TRUE(route->MovePoint(0, 2));
    ASSERT_TRUE(route->Save());
    IRouteDataPtr read = data_->GetObject(id);
    EXPECT_TRUE(read->IsFavorite());
    EXPECT_EQ(read->GetComment(), QStringLiteral("by the lake"));
    // The route header reads the same route.
    const RouteHeaderView header(read);
    EXPECT_TRUE(header.IsFavorite());
    EXPECT_EQ(header.GetName(), QStringLiteral("Edit"));
    IRoutePointsPtr points = read->GetPoints();
    ASSERT_EQ(points->Count(), 3);
    EXPECT_EQ(points->GetPoint(0)->GetName(), QStringLiteral("Middle"));
    EXPECT_EQ(points->GetPoint(2)->GetName(), QStringLiteral("A"));
}

// The go-to point list's view of a stored route: its points' names in order, none outside.
TEST_F(RoutesTest, TheStoredRoutesLinkNamesAStoredRoutesPoints)
{
    const UdoID_t id = Store(QStringLiteral("Link"), three_);
    const GotoRouteLinks::IRoutesDataManagerPtr link = UserDataObjects::MakeStoreRoutesLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetRouteData(id + 16), nullptr);
    const GotoRouteLinks::IRouteDataPtr route = link->GetRouteData(id);
    ASSERT_NE(route, nullptr);
    const GotoRouteLinks::IRoutePointListPtr points = route->GetPoints();
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->Count(), 3);
    EXPECT_EQ(points->At(0)->GetName(), QStringLiteral("A"));
    EXPECT_EQ(points->At(2)->GetName(), QStringLiteral("C"));
    // Each row's symbol and distance come from the stored point itself.
    const IRoutePointPtr stored = data_->GetObject(id)->GetPoints()->GetPoint(1);
    const QString distance = points->At(1)->GetDistanceText();
    EXPECT_FALSE(distance.isEmpty());
    EXPECT_EQ(distance, stored->GetPositionInfo()->GetDistanceText());
    // This program loads no symbol pictures: the link hands on what the point draws.
    EXPECT_EQ(points->At(1)->GetIcon(38, 38).toImage(), stored->GetIcon(38, 38).toImage());
    EXPECT_EQ(points->At(3), nullptr);
    EXPECT_EQ(points->At(-1), nullptr);
}

TEST_F(RoutesTest, DeletingTheNavigatedRouteStopsItFirst)
{
    const UdoID_t navigated = Store(QStringLiteral("Navigated"), three_);
    const UdoID_t other = Store(QStringLiteral("Other"), three_);
    std::vector<bool> storedWhenStopped;
    RouteServices s;
    s.hasActiveRoute = [] { return true; };
    s.activeRouteSource = [navigated] { return navigated; };
    s.stopActiveRoute = [&] {
        storedWhenStopped.push_back(!M().ReadObjectText(navigated, 8).isEmpty());
        return true;
    };
    SetRouteServices(s);
    IRouteDataPtr route = data_->GetObject(other);
    ASSERT_TRUE(route->Delete());
    EXPECT_TRUE(storedWhenStopped.empty());
    EXPECT_EQ(route->GetId(), 0u);
    EXPECT_TRUE(route->Delete());

    ASSERT_TRUE(data_->GetObject(navigated)->Delete());
    EXPECT_EQ(storedWhenStopped, std::vector<bool>{true});
    EXPECT_EQ(StoredRoutes(), 0);
}

TEST_F(RoutesTest, NewPointRecordsByOrigin)
{
    Waypoints::IWaypointsDataManagerPtr waypoints;
    Waypoints::CreateWaypointsDataManager(waypoints);
    Waypoints::IWaypointPtr wp = waypoints->CreateWaypoint(46.75, 7.5, 321.0, QStringLiteral("Hut"));
    ASSERT_TRUE(wp->SetSymbol(7));
    ASSERT_EQ(wp->Save(), 0);
    IRouteDataPtr route = data_->CreateObject();

    const struct {
        const char* what;
        IRoutePointPtr point;
        int origin;
        uint16_t symbol;
        double elevation;
        const char* name;
    } cases[] = {
        {"place 0", route->CreatePointFromPlace(ns_PlaceSearch::IPOIAddressData_Ptr(new Place(0))), 4, 77, 12.5, "Kiosk"},
        {"place 1", route->CreatePointFromPlace(ns_PlaceSearch::IPOIAddressData_Ptr(new Place(1))), 3, 77, 12.5, "Kiosk"},
        {"place 4", route->CreatePointFromPlace(ns_PlaceSearch::IPOIAddressData_Ptr(new Place(4))), 1, 77, 12.5, "Kiosk"},
        {"place 5", route->CreatePointFromPlace(ns_PlaceSearch::IPOIAddressData_Ptr(new Place(5))), 2, 77, 12.5, "Kiosk"},
        {"place 7", route->CreatePointFromPlace(ns_PlaceSearch::IPOIAddressData_Ptr(new Place(7))), 0, 77, 12.5, "Kiosk"},
        {"place with a type code beyond a symbol: the default symbol",
         route->CreatePointFromPlace(ns_PlaceSearch::IPOIAddressData_Ptr(new Place(5, 0x10000))), 2, 235, 12.5,
         "Kiosk"},
        {"waypoint", route->CreatePointFromObject(wp->GetId()), 8, 7, 321.0, "Hut"},
        {"coordinates", route->CreatePoint(46.0, 7.0, -3.25, QStringLiteral("Here")), 0, 235, -3.25, "Here"},
        {"current position", route->CreatePointHere(QStringLiteral("Now")), 0, 235, 480.0, "Now"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.point) << c.what;
        EXPECT_EQ(c.point->GetId(), 0u) << c.what;
        unsigned char bytes[sizeof(RoutePoint)];
        std::memcpy(bytes, &RecordOf(c.point), sizeof bytes);
        int32_t ele;
        std::memcpy(&ele, bytes + 16, 4);
        EXPECT_EQ(ele & 0xFF, 0) << c.what;
        EXPECT_EQ(ele >> 8, static_cast<int32_t>(std::trunc(static_cast<float>(c.elevation) * 256.0f))) << c.what;
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(std::memcmp(bytes + 20, name.utf16(), 2 * name.size()), 0) << c.what;
        EXPECT_EQ(bytes[20 + 2 * name.size()] | bytes[21 + 2 * name.size()], 0) << c.what;
        uint16_t symbol, origin;
        std::memcpy(&symbol, bytes + 268, 2);
        std::memcpy(&origin, bytes + 270, 2);
        EXPECT_EQ(symbol, c.symbol) << c.what;
        EXPECT_EQ(origin, c.origin) << c.what;
        EXPECT_EQ(std::memcmp(bytes + 8, "\0\0\0\0\0\0\0\0", 8), 0) << c.what;
    }
    EXPECT_FALSE(route->CreatePointFromPlace({}));
    EXPECT_FALSE(route->CreatePointFromObject(0x7F1));
}

TEST(RoutePointFieldsTest, ElevationsStayWithinTheirBitsAndKeepTheFlags)
{
    const struct {
        double metres;
        int32_t units;
    } cases[] = {{0.0, 0},          {1.5, 384},        {-2.75, -704},      {-9999.0, -2559744},
                 {1.0e6, 8388607}, {-1.0e6, -8388608}, {NAN, 0}, {0.001, 0}};
    for (const auto& c : cases) {
        RoutePoint record{};
        record.ele = 0x5A;
        RoutePointFields::SetElevation(record, c.metres);
        EXPECT_EQ(record.ele & 0xFF, 0x5A) << c.metres;
        EXPECT_EQ(record.ele >> 8, c.units) << c.metres;
        EXPECT_FLOAT_EQ(static_cast<float>(RoutePointFields::Elevation(record)), c.units / 256.0f) << c.metres;
    }
    RoutePoint record{};
    record.type = 0xABC0;
    RoutePointFields::SetOrigin(record, 9);
    EXPECT_EQ(record.type, 0xABC9);
}

TEST_F(RoutesTest, SnapshotsNameUnnamedPointsAndStayApartFromTheRoute)
{
    const UdoID_t id = Store(QStringLiteral("Names"), {{46.5, 7.25, 1, "A"}, {46.5, 7.26, 1, "B"}, {46.5, 7.27, 1, ""}});
    IRouteDataPtr route = data_->GetObject(id);
    IRoutePointsPtr points = route->GetPoints();
    EXPECT_EQ(points->GetPoint(2)->GetName(), QStringLiteral("Point 03"));
    EXPECT_EQ(route->GetPointRecords()->GetRecords()[2].name[0], u'\0');
    EXPECT_FALSE(points->GetPoint(3));
    EXPECT_FALSE(points->GetPoint(-1));
    EXPECT_EQ(points->GetPoint(1), points->GetPoint(1));
    EXPECT_EQ(points->GetPoint(0)->GetText(), QStringLiteral(" ----- "));
    EXPECT_NE(points->GetPoint(1)->GetText(), QStringLiteral(" ----- "));
    EXPECT_EQ(points->GetPoint(0)->GetSymbolId(), 235);

    const QString long200(200, QLatin1Char('x'));
    IRoutePointPtr snapshot = points->GetPoint(0);
    EXPECT_TRUE(snapshot->SetName(long200));
    EXPECT_EQ(snapshot->GetName(), long200.left(119));
    EXPECT_EQ(route->GetPointRecords()->GetRecords()[0].name[0], u'A');
    IRoutePointPtr edited = route->GetPointForEdit(0);
    EXPECT_TRUE(edited->SetName(long200));
    EXPECT_EQ(QString::fromUtf16(route->GetPointRecords()->GetRecords()[0].name), long200.left(119));
}

TEST_F(RoutesTest, AViewOutlivesTheDeletionOfItsRecordAndOfThePreviousOne)
{
    IRouteDataPtr route = Make(QString(), three_);
    const IRoutePointPtr middle = route->GetPointForEdit(1);
    const IRoutePointPtr last = route->GetPointForEdit(2);
    const QString distance = last->GetText();
    ASSERT_TRUE(route->DeletePoint(1));
    // Both read the deleted record: run under AddressSanitizer this shows any use after free.
    EXPECT_EQ(middle->GetName(), QStringLiteral("B"));
    EXPECT_EQ(last->GetText(), distance);
    EXPECT_TRUE(middle->SetName(QStringLiteral("gone")));
    EXPECT_EQ(route->GetPoints()->Count(), 2);
    EXPECT_EQ(route->GetPoints()->GetPoint(1)->GetName(), QStringLiteral("C"));
    EXPECT_FALSE(route->DeletePoint(2));
    EXPECT_FALSE(route->MovePoint(0, 2));
}

TEST_F(RoutesTest, TheListCachesRoutesAndEditingGivesTheSameObject)
{
    Store(QStringLiteral("B"), three_);
    Store(QStringLiteral("A"), three_);
    IRouteDataInfoListPtr list = data_->CreateList(QStringLiteral("SEARCH(ROUTES),SORT_BY(NAME)"));
    ASSERT_TRUE(list);
    EXPECT_FALSE(data_->CreateList(QString()));
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetItem(0)->GetName(), QStringLiteral("A"));
    EXPECT_FALSE(list->GetItem(2));
    const IRouteDataInfoPtr item = list->GetItem(1);
    EXPECT_EQ(list->GetItem(1), item);

    auto* manager = dynamic_cast<CRoutesDataManager*>(data_.get());
    QSignalSpy edits(manager, &UserDataObjects::UdoManagerBase::EditObjectNotify);
    const IRouteDataPtr edit = data_->EditObject(item);
    ASSERT_TRUE(edit);
    EXPECT_EQ(static_cast<IRouteDataInfo*>(edit.get()), item.get());
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0][0].value<UdoID_t>(), item->GetId());
    EXPECT_FALSE(data_->EditObject(IRouteDataInfoPtr()));

    // A deleted route leaves the list without a new query, and its cached object goes.
    const int searches = searches_;
    ASSERT_TRUE(edit->Delete());
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(searches_, searches);
    EXPECT_FALSE(data_->GetObject(0));
    EXPECT_FALSE(data_->GetBoundingBox(list, 0, 1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(data_->IsBelowLimit());
    EXPECT_TRUE(data_->DeleteAll());
    EXPECT_EQ(list->Count(), 0);
}

TEST(RoutesQueryTest, BuiltTexts)
{
    const struct {
        int sort;
        bool favourites;
        const char* name;
        const char* text;
    } cases[] = {
        {3, false, "", "SEARCH(ROUTES),SORT_BY(NAME)"},
        {2, true, "", "SEARCH(ROUTES),SORT_BY(DATE),FROM_FAVORITES_LIST"},
        {1, false, "", "SEARCH(ROUTES),SORT_BY(NEAREST(%1, %2))"},
        {3, true, "Lake", "SEARCH(ROUTES),SORT_BY(NAME),NAME(\"Lake\")"},
        {2, false, "the \"big\" one %1", "SEARCH(ROUTES),SORT_BY(DATE),NAME(\"the \\\"big\\\" one %1\")"},
        {4, false, "", ""},
        {0, true, "x", ""},
    };
    for (const auto& c : cases) {
        IRoutesSSManagerPtr ss;
        CreateRoutesSSManager(ss);
        ss->SetSortKind(&c.sort);
        ss->SetFavoritesOnly(&c.favourites);
        ss->SetNameFilter(QString::fromUtf8(c.name));
        QString text = QStringLiteral("old");
        EXPECT_EQ(ss->QueryText()->BuildQuery(text), c.text[0] != 0) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        if (c.text[0] == 0) {
            EXPECT_TRUE(ss->QueryText()->BuildQueryWithPosition().isNull());
        }
    }
}

TEST(RoutesQueryTest, ParsedTexts)
{
    const struct {
        const char* text;
        bool ok;
        int sort;
        bool favourites;
        const char* name;
    } cases[] = {
        {"SEARCH(ROUTES),SORT_BY(NEAREST(%1, %2))", true, 1, false, ""},
        {"  search ( routes ) , sort_by ( date ) , from_favorites_list", true, 2, true, ""},
        {"SEARCH(ROUTES),SORT_BY(NAME),NAME(\"the \\\"big\\\" one\")", true, 3, false, "the \"big\" one"},
        {"xx SEARCH(ROUTES),SORT_BY(NEAREST(46.5, 7.2)),NAME(\"a\"),FROM_FAVORITES_LIST", true, 1, true, "a"},
        {"SEARCH(ROUTES),SORT_BY(TYPE)", false, 2, true, "keep"},
        {"SEARCH(WAYPOINTS),SORT_BY(NAME)", false, 2, true, "keep"},
        {"", true, 1, false, "keep"},
    };
    for (const auto& c : cases) {
        CRoutesSSManager ss;
        const int two = 2;
        const bool on = true;
        ss.SetSortKind(&two);
        ss.SetFavoritesOnly(&on);
        ss.SetNameFilter(QStringLiteral("keep"));
        EXPECT_EQ(ss.Parse(QString::fromUtf8(c.text)), c.ok) << c.text;
        int sort = 0;
        bool favourites = false;
        QString name;
        ss.GetSortKind(&sort);
        ss.GetFavoritesOnly(&favourites);
        ss.GetNameFilter(&name);
        EXPECT_EQ(sort, c.sort) << c.text;
        EXPECT_EQ(favourites, c.favourites) << c.text;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.text;
    }
}

TEST_F(RoutesTest, TheSavedSettingTextParsesBackAndThePositionIsFilledIn)
{
    CRoutesSSManager ss;
    ASSERT_TRUE(ss.SaveToSetting(0x1B0027F0));
    EXPECT_EQ(textSettings_[0x1B0027F0], QStringLiteral("SEARCH(ROUTES),SORT_BY(NEAREST(%1, %2))"));
    CRoutesSSManager back;
    const int three = 3;
    back.SetSortKind(&three);
    ASSERT_TRUE(back.LoadFromSetting(0x1B0027F0));
    int sort = 0;
    back.GetSortKind(&sort);
    EXPECT_EQ(sort, 1);
    EXPECT_EQ(ss.BuildQueryWithPosition(), QStringLiteral("SEARCH(ROUTES),SORT_BY(NEAREST(46.500000, 7.250000))"));
}

// ---- coverage ------------------------------------------------------------------------------------

struct Square {
    double west = 7.0, south = 46.0, size = 0.01;
    CoverageVector sw() const { return {west, south}; }
    CoverageVector nw() const { return {west, south + size}; }
    CoverageVector ne() const { return {west + size, south + size}; }
    CoverageVector se() const { return {west + size, south}; }
};

double StepDegrees(double metres, double latitude)
{
    return metres * 8.999280056879754e-06 / std::cos(latitude * 0.017453292519943295);
}

// The path's points lie on the square's edges, in pairs on north-south lines one step apart,
// each pair running the other way from the one before.
void ExpectSweeps(const QVector<CoverageVector>& path, const Square& sq, double firstX, double step, bool firstNorthward)
{
    for (const CoverageVector& p : path) {
        const bool onEdge = std::fabs(p.x - sq.west) < 1e-9 || std::fabs(p.x - (sq.west + sq.size)) < 1e-9 ||
                            std::fabs(p.y - sq.south) < 1e-9 || std::fabs(p.y - (sq.south + sq.size)) < 1e-9;
        EXPECT_TRUE(onEdge) << p.x << " " << p.y;
    }
    for (qsizetype i = 0; i + 1 < path.size(); i += 2) {
        const int sweep = static_cast<int>(i / 2);
        EXPECT_NEAR(path[i].x, path[i + 1].x, 1e-9) << sweep;
        EXPECT_NEAR(path[i].x, firstX + sweep * step, 1e-9) << sweep;
        const bool northward = (sweep % 2 == 0) == firstNorthward;
        EXPECT_EQ(path[i + 1].y > path[i].y, northward) << sweep;
        EXPECT_NEAR(std::fabs(path[i + 1].y - path[i].y), sq.size, 1e-9) << sweep;
    }
}

TEST(CoveragePathTest, ASquareFromItsSouthWestCornerSweepsAlongItsFirstEdgeFirst)
{
    const Square sq;
    const double step = 200.0;
    QVector<CoverageVector> path;
    ASSERT_TRUE(BuildCoveragePath({sq.sw(), sq.nw(), sq.ne(), sq.se()}, path, step, {}, 1000));
    const double stepDeg = StepDegrees(step, sq.south);
    const int sweeps = static_cast<int>(std::floor((sq.size - stepDeg * 1e-6) / stepDeg)) + 1;
    ASSERT_EQ(path.size(), 2 * sweeps);
    // The corner itself is no path point; the first sweep lies just inside the west edge.
    EXPECT_GT(path[0].x, sq.west);
    EXPECT_NEAR(path[0].x, sq.west, 1e-8);
    ExpectSweeps(path, sq, sq.west + stepDeg * 1e-6, stepDeg, false);
    EXPECT_NEAR(path[0].y, sq.south + sq.size, 1e-9);
}

TEST(CoveragePathTest, ASquareFromItsSouthEastCornerStartsAtTheNorthWestCorner)
{
    const Square sq;
    const double step = 300.0;
    QVector<CoverageVector> path;
    // South-east, north-east, north-west, south-west: the first edge runs north.
    ASSERT_TRUE(BuildCoveragePath({sq.se(), sq.ne(), sq.nw(), sq.sw()}, path, step, {}, 1000));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_NEAR(path[0].x, sq.west, 1e-12);
    EXPECT_NEAR(path[0].y, sq.south + sq.size, 1e-12);
    const double stepDeg = StepDegrees(step, sq.south + sq.size);
    QVector<CoverageVector> sweeps(path.begin() + 1, path.end());
    EXPECT_EQ(sweeps.size() % 2, 0);
    EXPECT_EQ(sweeps.size() / 2, static_cast<int>(std::floor(sq.size / stepDeg)));
    ExpectSweeps(sweeps, sq, sq.west + stepDeg, stepDeg, true);
}

TEST(CoveragePathTest, AGivenDirectionStartsAtTheVertexItself)
{
    const Square sq;
    QVector<CoverageVector> path;
    ASSERT_TRUE(BuildCoveragePath({sq.sw(), sq.nw(), sq.ne(), sq.se()}, path, 250.0, {0.0, 1.0}, 1000));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_NEAR(path[0].x, sq.west, 1e-12);
    EXPECT_NEAR(path[0].y, sq.south, 1e-12);
}

TEST(CoveragePathTest, DegenerateAreasAndSteps)
{
    const Square sq;
    const QVector<CoverageVector> square{sq.sw(), sq.nw(), sq.ne(), sq.se()};
    QVector<CoverageVector> path{{1, 1}};
    const struct {
        const char* what;
        QVector<CoverageVector> polygon;
        double step;
        bool accepted;
        int points;
    } cases[] = {
        {"two points", {sq.sw(), sq.ne()}, 100.0, true, 0},
        {"no points", {}, 100.0, true, 0},
        {"a pole", {{0.0, 89.95}, {10.0, 89.99}, {20.0, 89.95}}, 100.0, true, 0},
        {"a step wider than the area", square, 5000.0, true, 2},
        {"step zero", square, 0.0, false, 0},
        {"a negative step", square, -100.0, true, 0},
        {"no number", square, NAN, false, 0},
        {"an endless step", square, INFINITY, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildCoveragePath(c.polygon, path, c.step, {}, 1000), c.accepted) << c.what;
        EXPECT_EQ(path.size(), c.points) << c.what;
    }
    // The path stops at the limit.
    ASSERT_TRUE(BuildCoveragePath(square, path, 1.0, {}, 7));
    EXPECT_EQ(path.size(), 7);
    // A negative step sweeps away from the area: only a start vertex of its own is left.
    ASSERT_TRUE(BuildCoveragePath(square, path, -100.0, {0.0, 1.0}, 1000));
    ASSERT_EQ(path.size(), 1);
    EXPECT_NEAR(path[0].x, sq.west, 1e-12);
    EXPECT_NEAR(path[0].y, sq.south, 1e-12);
}

TEST_F(RoutesTest, ACoverageRouteReplacesTheTargetsPointsWithinItsLimit)
{
    const Square sq;
    IRouteDataPtr source = Make(QStringLiteral("Field"), {{sq.south, sq.west, 0, "SW"},
                                                          {sq.south + sq.size, sq.west, 0, "NW"},
                                                          {sq.south + sq.size, sq.west + sq.size, 0, "NE"},
                                                          {sq.south, sq.west + sq.size, 0, "SE"}});
    IRouteDataPtr target = Make(QString(), {{1.0, 1.0, 0, "old"}});
    EXPECT_FALSE(FillCoverageRoute(*source, *target, 0.0, {}));
    EXPECT_EQ(target->GetPoints()->Count(), 1);
    // Away from the area, along the first edge: no point at all, the old one gone too.
    ASSERT_TRUE(FillCoverageRoute(*source, *target, -100.0, {}));
    EXPECT_EQ(target->GetPoints()->Count(), 0);
    ASSERT_TRUE(FillCoverageRoute(*source, *target, 200.0, {}));
    // Four sweeps of two points, cut at the route's five.
    IRoutePointsPtr points = target->GetPoints();
    ASSERT_EQ(points->Count(), 5);
    EXPECT_NEAR(points->GetPoint(0)->GetPosition().latitude, sq.south + sq.size, 1e-6);
    EXPECT_NEAR(points->GetPoint(1)->GetPosition().latitude, sq.south, 1e-6);
    EXPECT_NEAR(points->GetPoint(0)->GetPosition().longitude, sq.west, 1e-6);
    target->SetName(source->GetName() + QString::fromUtf8(kCoverageNameSuffix));
    ASSERT_TRUE(target->Save());
    EXPECT_EQ(data_->GetObject(target->GetId())->GetName(), QStringLiteral("Field_cover"));
}

}  // namespace
