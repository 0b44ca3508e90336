// Results, their sorts, proxies, lists and views, and the search context.
#include "ItemLists.h"
#include "ObjectProxies.h"
#include "PlaceSearchFakes.h"
#include "SearchContext.h"
#include "SearchLocation.h"

#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ns_PlaceSearch;
using placesearchtest::CountingMapObject;
using placesearchtest::PlainObject;

namespace {

QSharedPointer<CountingMapObject> At(const QString& name, double latitude = 50.0, double longitude = 10.0)
{
    return QSharedPointer<CountingMapObject>::create(name, latitude, longitude);
}

class PlaceObjectsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ClearFixedSearchLocation();
        SetPOIAddressDataMaker({});
    }
    placesearchtest::PositionBus bus;
};

TEST_F(PlaceObjectsTest, BothSortsKeepEqualItemsInOrder)
{
    // "a" and "A" weigh alike, as do "b" and "B": each pair keeps its order.
    std::vector<ISearchableObject_Ptr> byName = {At("b"), At("A"), At("B"), At("a"), At("")};
    std::stable_sort(byName.begin(), byName.end(), LessByName);
    QStringList names;
    for (const ISearchableObject_Ptr& o : byName) {
        QString n;
        names << o->GetName(n);
    }
    EXPECT_EQ(names, (QStringList{"", "A", "a", "b", "B"}));

    std::vector<ISearchableMapObject_Ptr> byDistance;
    const double distances[] = {2.0, 1.0, 2.0, 1.0, -1.0};
    for (int i = 0; i < 5; ++i) {
        auto o = At(QString::number(i));
        o->fixedDistance = distances[i];
        byDistance.push_back(o);
    }
    std::stable_sort(byDistance.begin(), byDistance.end(), LessByDistance);
    QStringList order;
    for (const ISearchableMapObject_Ptr& o : byDistance) {
        QString n;
        order << o->GetName(n);
    }
    EXPECT_EQ(order, (QStringList{"4", "1", "3", "0", "2"}));
}

TEST_F(PlaceObjectsTest, PlainAndMapObjectsAnswerTheirSide)
{
    PlainObject plain("p");
    EXPECT_EQ(plain.IsMapObject(), 0);
    EXPECT_EQ(plain.AsMapObject(), nullptr);
    EXPECT_EQ(plain.GetCategories(), nullptr);
    EXPECT_EQ(plain.GetReservedValue(), 0);

    CountingMapObject map("m", 50.0, 10.0);
    EXPECT_EQ(map.IsMapObject(), 1);
    EXPECT_EQ(map.AsMapObject(), &map);
    EXPECT_EQ(map.GetCategories(), static_cast<IObjectCategories*>(&map));
    QString value = "x";
    map.GetAttributeValue(value, "any");
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(map.GetAttachmentCount(kPictureAttachments), 0);
    IMarineChartObject_Ptr marine;
    map.GetMarineObject(marine);
    EXPECT_TRUE(marine.isNull());
}

TEST_F(PlaceObjectsTest, DistanceIsTakenOnceFromTheFirstLocation)
{
    ASSERT_TRUE(bus.registered);
    bus.MoveTo(10.0, 50.0);
    CountingMapObject object("o", 50.01, 10.0);
    const double first = object.GetDistance();
    EXPECT_NEAR(first, 1.1112, 0.001);
    bus.MoveTo(10.0, 51.0);
    EXPECT_DOUBLE_EQ(object.GetDistance(), first);
    // A fresh object measures from where the receiver is now.
    CountingMapObject later("o", 50.01, 10.0);
    EXPECT_NEAR(later.GetDistance(), 110.0, 0.2);
}

TEST_F(PlaceObjectsTest, WithoutSharedProviderNoAltitudeNoPositionInfo)
{
    ASSERT_EQ(GetSharedPositionProvider(), nullptr);
    CountingMapObject object("o", 50.0, 10.0);
    EXPECT_EQ(object.GetAltitude(), -9999.0);
    EXPECT_TRUE(object.GetPositionInfo().isNull());
    GeoPosition3D p;
    object.GetPosition(p);
    EXPECT_EQ(p.longitude, 10.0);
    EXPECT_EQ(p.latitude, 50.0);
    EXPECT_EQ(p.altitude, -9999.0);
}

TEST_F(PlaceObjectsTest, SeamsWithoutOwnersGiveNothingAndAddressDataCarriesThePosition)
{
    CountingMapObject object("Cafe", 50.0, 10.0);
    IRoute_Ptr route;
    object.CreateGotoRoute(route);
    EXPECT_TRUE(route.isNull());
    Waypoints::IWaypointPtr waypoint;
    object.CreateWaypoint(waypoint, nullptr);
    EXPECT_TRUE(waypoint.isNull());

    IPOIAddressData_Ptr data;
    object.GetAddressData(data);
    EXPECT_TRUE(data.isNull());

    QString name;
    GeoPosition3D position;
    int kind = -1, type = -1, specific = -1;
    SetPOIAddressDataMaker([&](const QString& n, const GeoPosition3D& p, int k, int t, int s) {
        name = n;
        position = p;
        kind = k;
        type = t;
        specific = s;
        return IPOIAddressData_Ptr();
    });
    object.GetAddressData(data);
    EXPECT_EQ(name, "Cafe");
    EXPECT_EQ(position.latitude, 50.0);
    EXPECT_EQ(position.longitude, 10.0);
    EXPECT_EQ(position.altitude, -9999.0);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(specific, 0);
}

// ---- Proxies ----

TEST(PlaceProxiesTest, MapObjectProxyAsksOnceByItsCachingRules)
{
    auto target = At("t", 50.0, 10.0);
    target->fixedDistance = -1.0;
    CMapObjectProxy proxy(target);
    ASSERT_TRUE(proxy.HasTarget());

    EXPECT_EQ(proxy.GetLatitude(), 50.0);
    EXPECT_EQ(proxy.GetLatitude(), 50.0);
    EXPECT_EQ(target->asked["latitude"], 1);

    QPixmap icon;
    proxy.GetIcon(icon, 24, 24);
    proxy.GetIcon(icon, 32, 32);
    proxy.GetIcon(icon, 32, 32);
    EXPECT_EQ(target->asked["icon"], 2);
    EXPECT_EQ(icon.width(), 32);

    // -1.0 (unknown) is an answer that stays.
    EXPECT_EQ(proxy.GetDistance(), -1.0);
    EXPECT_EQ(proxy.GetDistance(), -1.0);
    EXPECT_EQ(target->asked["distance"], 1);

    // Empty codes are asked again; a non-empty answer stays.
    QList<uint32_t> codes;
    proxy.GetCategoryCodes(codes);
    proxy.GetCategoryCodes(codes);
    EXPECT_EQ(target->asked["codes"], 2);
    target->codes = {CategoryCode(3, 1)};
    proxy.GetCategoryCodes(codes);
    proxy.GetCategoryCodes(codes);
    EXPECT_EQ(target->asked["codes"], 3);
    EXPECT_EQ(codes, (QList<uint32_t>{0x00030001u}));

    // An empty description or name is an answer too; a null one is asked again.
    QString text;
    proxy.GetDescription(text);
    proxy.GetDescription(text);
    EXPECT_EQ(target->asked["description"], 2);
    EXPECT_TRUE(text.isNull());
    target->description = QStringLiteral("");
    proxy.GetDescription(text);
    proxy.GetDescription(text);
    EXPECT_EQ(target->asked["description"], 3);
    EXPECT_FALSE(text.isNull());
    target->name.clear();
    CMapObjectProxy unnamed(target);
    unnamed.GetName(text);
    unnamed.GetName(text);
    EXPECT_TRUE(text.isNull());
    EXPECT_EQ(target->asked["name"], 2);
    target->name = QStringLiteral("");
    unnamed.GetName(text);
    unnamed.GetName(text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(text.isNull());
    EXPECT_EQ(target->asked["name"], 3);
    CSearchObjectProxy plain(target);
    target->name.clear();
    plain.GetName(text);
    plain.GetName(text);
    EXPECT_EQ(target->asked["name"], 5);

    // A null position information is asked again.
    proxy.GetPositionInfo();
    proxy.GetPositionInfo();
    EXPECT_EQ(target->asked["positionInfo"], 2);
}

TEST(PlaceProxiesTest, SearchObjectProxyAndConversion)
{
    ISearchableObject_Ptr plain = QSharedPointer<PlainObject>::create("p");
    EXPECT_TRUE(ToMapObjectPtr(plain).isNull());
    ISearchableObject_Ptr map = At("m");
    ISearchableMapObject_Ptr asMap = ToMapObjectPtr(map);
    EXPECT_EQ(asMap.data(), map->AsMapObject());

    CSearchObjectProxy proxy(map);
    EXPECT_EQ(proxy.IsMapObject(), 0);
    EXPECT_EQ(proxy.AsMapObject(), map->AsMapObject());
    EXPECT_EQ(proxy.GetType(), 4);
    QPixmap icon;
    proxy.GetIcon(icon, 24, 24);
    proxy.GetIcon(icon, 24, 24);
    EXPECT_EQ(map.staticCast<CountingMapObject>()->asked["icon"], 1);

    // Over an object that is no map object: an empty proxy.
    CMapObjectProxy empty(plain);
    EXPECT_FALSE(empty.HasTarget());
    QString name = "x";
    EXPECT_TRUE(empty.GetName(name).isEmpty());
    EXPECT_LT(empty.GetLatitude(), -1e20);
}

// ---- Lists and views ----

QSharedPointer<CMapObjectList> ListOf(int count)
{
    auto list = QSharedPointer<CMapObjectList>::create();
    list->Reserve(count);
    for (int i = 0; i < count; ++i)
        list->Append(At(QString::number(i)));
    return list;
}

// The stored item itself (a list hands out its items, a view proxies).
CountingMapObject* Stored(IItemList& list, int index)
{
    ISearchableObject_Ptr item;
    list.GetItem(item, index);
    return static_cast<CountingMapObject*>(item.data());
}

QString NameAt(IItemList& list, int index)
{
    ISearchableObject_Ptr item;
    list.GetItem(item, index);
    QString name;
    return item ? item->GetName(name) : QStringLiteral("null");
}

TEST(PlaceItemListsTest, OutsideTheListIsNullForListsAndViews)
{
    auto list = ListOf(3);
    CMapObjectListView view(list);
    CObjectListView objects(list);
    CMapObjectListView none(IItemList_Ptr{});
    for (IItemList* l : std::vector<IItemList*>{list.data(), &view, &objects}) {
        EXPECT_EQ(l->GetCount(), 3);
        EXPECT_EQ(NameAt(*l, -1), "null");
        EXPECT_EQ(NameAt(*l, 3), "null");
        EXPECT_EQ(NameAt(*l, 2), "2");
    }
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(NameAt(none, 0), "null");
}

TEST(PlaceItemListsTest, IndexOrderShowsTheStoredItems)
{
    auto list = ListOf(3);
    list->SetIndexOrder({2, 0});
    EXPECT_EQ(NameAt(*list, 0), "2");
    EXPECT_EQ(NameAt(*list, 1), "0");
    EXPECT_EQ(NameAt(*list, 2), "2");
    // An order entry outside the list shows nothing.
    list->SetIndexOrder({7});
    EXPECT_EQ(NameAt(*list, 0), "null");
}

TEST(PlaceItemListsTest, ViewKeepsTheSixteenMostRecentProxies)
{
    auto list = ListOf(20);
    CMapObjectListView view(list);
    ISearchableObject_Ptr first, again;
    view.GetItem(first, 0);
    view.GetItem(again, 0);
    EXPECT_EQ(first.data(), again.data());
    EXPECT_NE(first.data(), static_cast<ISearchableObject*>(Stored(*list, 0)));

    for (int i = 1; i <= 16; ++i) {
        ISearchableObject_Ptr item;
        view.GetItem(item, i);
    }
    EXPECT_EQ(view.Cache().Size(), 16);
    ISearchableObject_Ptr fresh;
    view.GetItem(fresh, 0);
    EXPECT_NE(fresh.data(), first.data());
    // The evicted proxy lives on with its holder.
    QString name;
    EXPECT_EQ(first->GetName(name), "0");

    // A recently used entry survives the evictions.
    ISearchableObject_Ptr keep, check;
    view.GetItem(keep, 5);
    for (int i = 6; i < 20; ++i) {
        ISearchableObject_Ptr item;
        view.GetItem(item, i);
    }
    view.GetItem(check, 5);
    EXPECT_EQ(keep.data(), check.data());
}

TEST(PlaceItemListsTest, DroppedPositionsAreFetchedAgain)
{
    placesearchtest::PositionBus bus;
    CSharedPositionProvider_Ptr provider;
    GetOrCreateSharedPositionProvider(provider);
    auto list = ListOf(2);
    CMapObjectListView view(list);
    ISearchableObject_Ptr a, b;
    view.GetItem(a, 0);
    view.GetItem(b, 1);
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(a->AsMapObject()->GetPositionInfo().isNull());
        EXPECT_FALSE(b->AsMapObject()->GetPositionInfo().isNull());
        view.DropProxyPositions(1);
    }
    EXPECT_EQ(Stored(*list, 0)->asked["positionInfo"], 1);
    EXPECT_EQ(Stored(*list, 1)->asked["positionInfo"], 2);
    view.DropProxyPositions(-1);
    a->AsMapObject()->GetPositionInfo();
    EXPECT_EQ(Stored(*list, 0)->asked["positionInfo"], 2);
}

// ---- Search context ----

TEST(SearchContextTest, TheTwoConstructorsAndRegionTexts)
{
    SearchContext centred(10.5, 50.25);
    EXPECT_EQ(centred.referenceLongitude, 10.5);
    EXPECT_EQ(centred.referenceLatitude, 50.25);
    EXPECT_EQ(centred.followsCurrentPosition, 0);
    EXPECT_EQ(centred.resultLimit, 50);
    EXPECT_EQ(centred.flags, 0x00FFFFFF);
    EXPECT_EQ(centred.flags & SearchContext::kAAA, 0);
    EXPECT_EQ(centred.flags & SearchContext::kTravelAgent, 0);
    EXPECT_NE(centred.flags & SearchContext::kSearchByName, 0);
    EXPECT_EQ(centred.thirdValue, -1.0);
    EXPECT_EQ(centred.nearby, 0);
    EXPECT_TRUE(centred.defaultRegions.isEmpty());

    SearchContext following;
    EXPECT_EQ(following.referenceLongitude, 0.0);
    EXPECT_EQ(following.followsCurrentPosition, 1);
    EXPECT_EQ(following.resultLimit, 50);

    centred.aaaRegionText = "AAA";
    centred.travelAgentRegionText = "TA";
    centred.code4000000RegionText = "C4";
    centred.generalRegionText = "G";
    SearchContext copy = centred;
    centred.aaaRegionText = "changed";
    EXPECT_EQ(copy.RegionTextFor(SearchContext::kAAA), "AAA");
    EXPECT_EQ(copy.RegionTextFor(SearchContext::kTravelAgent), "TA");
    EXPECT_EQ(copy.RegionTextFor(SearchContext::kCode4000000), "C4");
    EXPECT_EQ(copy.RegionTextFor(0x1), "G");
}

}  // namespace
