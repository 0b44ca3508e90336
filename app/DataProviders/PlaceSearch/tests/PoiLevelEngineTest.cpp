// The levels over the real destination search: a destination selection over the place map
// fixture with two categories and five points of interest gives the category root, a
// category's subcategories, a category's points of interest through the radius engine and a
// point of interest's details; failing requests, a map that is not open and bad input leave
// the levels empty.
// The map engine's headers come before Qt's, whose "slots" macro would take over their members.
#include "PlaceFetchFixture.h"

#include "PoiLevelEngine.h"
#include "PoiSearchFront.h"

#include "CQueryThread.h"
#include "CSearchContext.h"
#include "EventLoopWait.h"
#include "PlaceSearchServices.h"
#include "SearchLocation.h"

#include "CategoryGroupList.h"
#include "CategoryNameTable.h"
#include "CategoryNames.h"
#include "PlaceListFakes.h"
#include "RowNames.h"
#include "ProductConfig.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"

#include <QByteArrayList>
#include <QList>
#include <QtNumeric>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

namespace {

using namespace ns_PlaceSearch;
using cvnPlaceTesting::CPlaceMapWriter;
using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceMap;

class OneRegion : public IPlaceRegion {
public:
    QByteArray GetName() const override { return "TOWN"; }
    void GetBoundingBox(double out[4]) const override
    {
        out[0] = 8.0;
        out[1] = 9.0;
        out[2] = 47.0;
        out[3] = 48.0;
    }
};

class TownDatabase : public IPlaceDatabase {
public:
    QByteArray GetPath() const override { return "/maps/town.img"; }
    int GetKind() const override { return 0; }
    int GetRegionCount() const override { return 1; }
    const IPlaceRegion* GetRegion(int index) const override { return index == 0 ? &region : nullptr; }
    OneRegion region;
};

FixturePlace Place(const char* name, uint8_t category, uint8_t subcategory, int32_t x, int32_t y, uint16_t group = 0)
{
    FixturePlace p;
    p.group = group;
    p.name = name;
    p.category = category;
    p.subcategory = subcategory;
    p.point = {x, y};
    return p;
}

// Two categories of one place layer; records in table order (category, then name).
PlaceMap TownMap()
{
    PlaceMap map;
    map.categories = {{"FOOD", {{"PIZZA", {}}, {"SUSHI", {}}}}, {"FUEL", {{"DIESEL", {}}}}};
    map.layerCategories = {{1, 2}};
    map.places = {Place("ANNAS PIZZA", 1, 1, 1000, 1000, 1), Place("BENTO BAR", 1, 2, 2000, 1500),
                  Place("CORNER SLICE", 1, 1, 3000, 1200), Place("NORTH FUEL", 2, 1, 1500, 4000),
                  Place("QUAY DIESEL", 2, 1, 4000, 2500, 1)};
    map.groups = {{1, "HARBOUR", {{1, 1}, {2, 1}}}};
    for (size_t i = 0; i < map.places.size(); ++i)
        map.places[i].id = CPlaceMapWriter::kRecordIdTop | static_cast<uint32_t>(i + 1);
    return map;
}

QStringList NamesOf(const PlaceOutput* output)
{
    QStringList names;
    for (int i = 0; output != nullptr && i < output->GetCount(); ++i)
        names << GetPlaceName(*output->GetAt(i));
    return names;
}

QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

class PoiLevelEngineTest : public ::testing::Test {
protected:
    PoiLevelEngineTest() : places(TownMap()), setup(places) {}

    void SetUp() override
    {
        ProductConfig::ResetForTest();
        CNameTable::Instance().Clear();
        CNameTable::Instance().SetNameMode(CNameTable::kOwnNames);
        details = SearchContext_Ptr::create();
        SetPoiLevelEngine(&engine);
    }
    void TearDown() override
    {
        SetCategoryGroupMaker(nullptr);
        SetPoiLevelEngine(nullptr);
    }

    // The fixture's selection for the town database, none for any other.
    SelectionForSource Lookup()
    {
        return [this](const SPlaceSource& source) -> QSharedPointer<cvnCDestinationSelection> {
            if (source.database != &town)
                return {};
            return QSharedPointer<cvnCDestinationSelection>(&setup.selection, [](cvnCDestinationSelection*) {});
        };
    }
    SSourceQueryParams Params() const
    {
        return SSourceQueryParams{MakeQueryParams(details), SPlaceSource{&town, town.GetRegion(0)}};
    }
    // A category of the root by name; null when the root has none.
    const cvnBCPlace* CategoryNamed(CCategoryRootList& root, const QString& name)
    {
        for (int i = 0; i < root.GetCount(); ++i)
            if (root.PlaceAt(i) != nullptr && GetPlaceName(*root.PlaceAt(i)) == name)
                return root.PlaceAt(i);
        return nullptr;
    }

    const PlaceMap places;
    cvnFetchTesting::FetchSetup setup;
    TownDatabase town;
    SearchContext_Ptr details;
    CPoiLevelEngine engine{Lookup()};
};

TEST_F(PoiLevelEngineTest, TheLevelsBrowseThePlaceMap)
{
    CCategoryRootList root(Params());
    ASSERT_EQ(root.DoSearch(), 1);
    root.BuildItems(true);
    EXPECT_EQ(Sorted(NamesOf(root.Shown().data())), (QStringList{"FOOD", "FUEL"}));

    const cvnBCPlace* food = CategoryNamed(root, "FOOD");
    ASSERT_NE(food, nullptr);
    const auto* fuel = dynamic_cast<const cvnPlaceKind10*>(CategoryNamed(root, "FUEL"));
    ASSERT_NE(fuel, nullptr);
    EXPECT_EQ(static_cast<const cvnPlaceKind10*>(food)->GetCount(), 3) << "the root asks for the counts";
    EXPECT_EQ(fuel->GetCount(), 2);
    CSubcategoryList subcategories(Params(), food);
    ASSERT_EQ(subcategories.DoSearch(), 1);
    subcategories.BuildItems(true);
    EXPECT_EQ(Sorted(NamesOf(subcategories.Shown().data())), (QStringList{"PIZZA", "SUSHI"}));

    // The whole category's points of interest, searched by name.
    CPOIList pois(Params(), food, nullptr);
    pois.SetRadiusEngine(QSharedPointer<CPoiRadiusEngine>::create(Params().source, food, Lookup()));
    pois.SetMethod(kLocationByName);
    ASSERT_EQ(pois.DoSearch(), 1);
    const IItemList_Ptr rows = pois.GetItemView(true);
    ASSERT_TRUE(rows);
    EXPECT_EQ(Sorted(placesearchtest::RowNames(*rows)), (QStringList{"ANNAS PIZZA", "BENTO BAR", "CORNER SLICE"}));

    // One subcategory's alone.
    const cvnBCPlace* pizza = nullptr;
    for (int i = 0; i < subcategories.GetCount(); ++i)
        if (GetPlaceName(*subcategories.PlaceAt(i)) == "PIZZA")
            pizza = subcategories.PlaceAt(i);
    ASSERT_NE(pizza, nullptr);
    CPOIList pizzas(Params(), food, pizza);
    pizzas.SetRadiusEngine(QSharedPointer<CPoiRadiusEngine>::create(Params().source, pizza, Lookup()));
    pizzas.SetMethod(kLocationByName);
    ASSERT_EQ(pizzas.DoSearch(), 1);
    const IItemList_Ptr pizzaRows = pizzas.GetItemView(true);
    ASSERT_TRUE(pizzaRows);
    EXPECT_EQ(Sorted(placesearchtest::RowNames(*pizzaRows)), (QStringList{"ANNAS PIZZA", "CORNER SLICE"}));

    // A point of interest's details.
    ASSERT_GT(rows->GetCount(), 0);
    ISearchableObject_Ptr item;
    rows->GetItem(item, 0);
    auto* row = dynamic_cast<CPOIRow*>(item.data());
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->Place(), nullptr);
    std::unique_ptr<cvnBCPlace> first = CopyLevelPlace(row->Place());
    ASSERT_TRUE(first);
    const ISearchableMapObject_Ptr detail = pois.CreateItemObject(*first);
    ASSERT_TRUE(detail);
    QString name;
    QString rowName;
    EXPECT_EQ(detail->GetName(name), row->GetName(rowName));
}

// The fixture map's group table has the one group of all its places.
TEST_F(PoiLevelEngineTest, GroupsAndSearchesAroundACentre)
{
    CGroupList groups(Params());
    ASSERT_EQ(groups.DoSearch(), 1);
    groups.BuildItems(true);
    ASSERT_EQ(NamesOf(groups.Shown().data()), QStringList{"All places"});

    // Around (2000, 2000) of the grid, nearest first.
    details->referenceLongitude = CPlaceMapWriter::kWest + 2000 * CPlaceMapWriter::kDegreesPerUnit;
    details->referenceLatitude = CPlaceMapWriter::kSouth + 2000 * CPlaceMapWriter::kDegreesPerUnit;
    const QStringList nearestFirst{"BENTO BAR", "CORNER SLICE", "ANNAS PIZZA", "QUAY DIESEL", "NORTH FUEL"};
    CGroupMemberList members(Params(), groups.PlaceAt(0));
    members.SetRadiusEngine(QSharedPointer<CPoiRadiusEngine>::create(Params().source, groups.PlaceAt(0), Lookup()));
    members.SetMethod(kLocationAroundCentre);
    ASSERT_EQ(members.DoSearch(), 1);
    const IItemList_Ptr memberRows = members.GetItemView(true);
    ASSERT_TRUE(memberRows);
    EXPECT_EQ(placesearchtest::RowNames(*memberRows), nearestFirst);

    // A member's details.
    ISearchableObject_Ptr item;
    memberRows->GetItem(item, 0);
    auto* row = dynamic_cast<CGroupMemberRow*>(item.data());
    ASSERT_NE(row, nullptr);
    std::unique_ptr<cvnBCPlace> member = CopyLevelPlace(row->Place());
    ASSERT_TRUE(member);
    const ISearchableMapObject_Ptr detail = members.CreateItemObject(*member);
    ASSERT_TRUE(detail);
    QString name;
    EXPECT_EQ(detail->GetName(name), "BENTO BAR");

    // Every point of interest around the centre, whatever its category.
    CPOIList pois(Params(), nullptr, nullptr);
    pois.SetRadiusEngine(QSharedPointer<CPoiRadiusEngine>::create(Params().source, nullptr, Lookup()));
    pois.SetMethod(kLocationAroundCentre);
    ASSERT_EQ(pois.DoSearch(), 1);
    const IItemList_Ptr poiRows = pois.GetItemView(true);
    ASSERT_TRUE(poiRows);
    EXPECT_EQ(placesearchtest::RowNames(*poiRows), nearestFirst);
}

// What the POI root's rows open: the group list's maker gives its lists their radius engines.
TEST_F(PoiLevelEngineTest, WhatACategoryGroupOpensSearchesWithItsEngine)
{
    const RadiusEngineMaker engines = [this](const SPlaceSource& source, const cvnBCPlace* parent) {
        return IRadiusSearchEngine_Ptr(new CPoiRadiusEngine(source, parent, Lookup()));
    };
    CEngineCategoryGroupMaker maker(engines);
    SetCategoryGroupMaker(&maker);
    auto root = CCategoryGroupList_Ptr::create(details, QString());
    AddSources(*root, SPlaceSources{Params().source});
    CCategoryGroup_Ptr food;
    QStringList groupNames;
    for (const CCategoryGroup_Ptr& group : root->Store().Groups()) {
        groupNames << group->Name();
        if (group->Name() == "FOOD")
            food = group;
    }
    EXPECT_EQ(Sorted(groupNames), (QStringList{"All places", "FOOD", "FUEL"}));
    ASSERT_TRUE(food);

    const CListQuery_Ptr opened = maker.BuildGroupList(*food, details, false);
    ASSERT_TRUE(opened);
    if (ISearchMethod* centre = opened->GetSearchMethodInterface())
        centre->SetMethod(kLocationByName);
    ASSERT_EQ(opened->DoSearch(), 1);
    EXPECT_EQ(Sorted(placesearchtest::RowNames(*opened->GetItemView(true))),
              (QStringList{"ANNAS PIZZA", "BENTO BAR", "CORNER SLICE"}));
    // The levels' maker alone gives the list the program's engine, which has no map here.
    CPoiCategoryGroupMaker levels;
    const CListQuery_Ptr bare = levels.BuildGroupList(*food, details, false);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->DoSearch(), 0);

    // Every group's list in one union: a child without an engine would fail the union's search.
    details->referenceLongitude = CPlaceMapWriter::kWest + 2000 * CPlaceMapWriter::kDegreesPerUnit;
    details->referenceLatitude = CPlaceMapWriter::kSouth + 2000 * CPlaceMapWriter::kDegreesPerUnit;
    const CListQuery_Ptr all = maker.CreateAllPlacesList(*root);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->DoSearch(), 1);
    EXPECT_GT(all->GetCount(), 0);
}

// Searched around the centre, a typed text finds the places with a word that starts so, as the
// by-nearest half of a search by name does after the names found nothing.
TEST_F(PoiLevelEngineTest, AroundTheCentreATextFindsThePlacesWithAWordStartingSo)
{
    details->referenceLongitude = CPlaceMapWriter::kWest + 2000 * CPlaceMapWriter::kDegreesPerUnit;
    details->referenceLatitude = CPlaceMapWriter::kSouth + 2000 * CPlaceMapWriter::kDegreesPerUnit;
    const cvnBCPlace* fuel = nullptr;
    CCategoryRootList root(Params());
    ASSERT_EQ(root.DoSearch(), 1);
    root.BuildItems(true);
    fuel = CategoryNamed(root, "FUEL");
    ASSERT_NE(fuel, nullptr);
    struct Case {
        const char* text;
        const cvnBCPlace* category;
        QStringList found;
    };
    const Case cases[] = {
        {"slice", nullptr, {"CORNER SLICE"}},
        {"BAR", nullptr, {"BENTO BAR"}},
        {"pizza", nullptr, {"ANNAS PIZZA"}},
        {"corner", nullptr, {"CORNER SLICE"}},
        {"izza", nullptr, {}},
        {"fuel", fuel, {"NORTH FUEL"}},
        {"slice", fuel, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.category != nullptr ? " in FUEL" : " among every place"));
        CPOIList pois(Params(), c.category, nullptr);
        pois.SetRadiusEngine(QSharedPointer<CPoiRadiusEngine>::create(Params().source, c.category, Lookup()));
        pois.SetMethod(kLocationAroundCentre);
        pois.SetFilterText(QString::fromLatin1(c.text));
        ASSERT_EQ(pois.DoSearch(), 1);
        const IItemList_Ptr rows = pois.GetItemView(true);
        EXPECT_EQ(rows ? placesearchtest::RowNames(*rows) : QStringList(), c.found);
    }
}

// A place's row reads the list's fixed description; the place's details, what a tapped row
// opens, describe the place itself: its name, its category and subcategory, its own attributes.
TEST_F(PoiLevelEngineTest, APlacesDetailsDescribeThePlaceItself)
{
    setup.map.textParts[1] = {{"Phone", "555 0101"}, {"Cuisine", "Thin crust"}};
    setup.map.textParts[2] = {{"Phone", "555 0202"}};
    CCategoryRootList root(Params());
    ASSERT_EQ(root.DoSearch(), 1);
    root.BuildItems(true);
    const cvnBCPlace* food = CategoryNamed(root, "FOOD");
    ASSERT_NE(food, nullptr);
    CPOIList pois(Params(), food, nullptr);
    pois.SetRadiusEngine(QSharedPointer<CPoiRadiusEngine>::create(Params().source, food, Lookup()));
    pois.SetMethod(kLocationByName);
    ASSERT_EQ(pois.DoSearch(), 1);
    const IItemList_Ptr rows = pois.GetItemView(true);
    ASSERT_TRUE(rows);
    struct Case {
        const char* name;
        QStringList shows;
        QStringList lacks;
    };
    const Case cases[] = {
        {"ANNAS PIZZA", {"ANNAS PIZZA", "FOOD", "555 0101", "Thin crust"}, {"555 0202", "POI_Test"}},
        {"BENTO BAR", {"BENTO BAR", "FOOD", "555 0202"}, {"555 0101", "POI_Test"}},
        {"CORNER SLICE", {"CORNER SLICE", "FOOD"}, {"555 0", "POI_Test"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int row = -1;
        for (int i = 0; i < rows->GetCount(); ++i) {
            ISearchableObject_Ptr item;
            rows->GetItem(item, i);
            QString name;
            if (item && item->GetName(name) == QLatin1String(c.name))
                row = i;
        }
        ASSERT_GE(row, 0);
        ISearchableObject_Ptr item;
        rows->GetItem(item, row);
        auto* poiRow = dynamic_cast<CPOIRow*>(item.data());
        ASSERT_NE(poiRow, nullptr);
        QString text;
        poiRow->GetDescription(text);
        EXPECT_EQ(text, QStringLiteral("POI_Test (Description)"));
        ISearchableMapObject_Ptr detail;
        pois.GetMapObject(detail, row);
        ASSERT_TRUE(detail);
        detail->GetDescription(text);
        for (const QString& shown : c.shows)
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " not in " << text.toStdString();
        for (const QString& lacking : c.lacks)
            EXPECT_FALSE(text.contains(lacking)) << lacking.toStdString() << " in " << text.toStdString();
    }
}

// A member's details are read with its group chosen, also on a selection that has not listed
// that group (another thread's); a group the map lacks gives none rather than another's.
TEST_F(PoiLevelEngineTest, AMembersDetailsAreReadInItsGroup)
{
    details->referenceLongitude = CPlaceMapWriter::kWest + 2000 * CPlaceMapWriter::kDegreesPerUnit;
    details->referenceLatitude = CPlaceMapWriter::kSouth + 2000 * CPlaceMapWriter::kDegreesPerUnit;
    CGroupList groups(Params());
    ASSERT_EQ(groups.DoSearch(), 1);
    groups.BuildItems(true);
    ASSERT_EQ(groups.GetCount(), 1);
    CGroupMemberList members(Params(), groups.PlaceAt(0));
    members.SetRadiusEngine(QSharedPointer<CPoiRadiusEngine>::create(Params().source, groups.PlaceAt(0), Lookup()));
    members.SetMethod(kLocationAroundCentre);
    ASSERT_EQ(members.DoSearch(), 1);
    const IItemList_Ptr rows = members.GetItemView(true);
    ASSERT_TRUE(rows);
    ASSERT_GT(rows->GetCount(), 0);
    ISearchableObject_Ptr item;
    rows->GetItem(item, 0);
    auto* row = dynamic_cast<CGroupMemberRow*>(item.data());
    ASSERT_NE(row, nullptr);
    std::unique_ptr<cvnBCPlace> member = CopyLevelPlace(row->Place());
    ASSERT_TRUE(member);

    cvnPlaceKind15 missing(*static_cast<const cvnPlaceKind15*>(groups.PlaceAt(0)));
    missing.SetIndex(3);
    struct Case {
        const char* label;
        const cvnBCPlace* group;
        const char* name;
    };
    const Case cases[] = {
        {"the group listed", groups.PlaceAt(0), "BENTO BAR"},
        {"a group the map lacks", &missing, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A selection of its own: nothing has chosen a group on it yet.
        cvnFetchTesting::FetchSetup other(places);
        CPoiLevelEngine detailEngine([&other](const SPlaceSource&) {
            return QSharedPointer<cvnCDestinationSelection>(&other.selection, [](cvnCDestinationSelection*) {});
        });
        SetPoiLevelEngine(&detailEngine);
        CGroupMemberList list(Params(), c.group);
        const ISearchableMapObject_Ptr detail = list.CreateItemObject(*member);
        SetPoiLevelEngine(&engine);
        if (c.name == nullptr) {
            EXPECT_FALSE(detail);
            continue;
        }
        ASSERT_TRUE(detail);
        QString name;
        EXPECT_EQ(detail->GetName(name), c.name);
        CGroupSearcher* searcher = other.Fetcher().GetGroupSearcher();
        ASSERT_NE(searcher, nullptr);
        ASSERT_NE(searcher->Engine(), nullptr);
        EXPECT_TRUE(searcher->Engine()->IsSelected());
    }
}

// A place the nearby search finds opens what the same place opens in its category's list: the
// place's own details (its phone, its attributes), not the row that lists it, whose
// description is the list's fixed text.
// A place the nearby search finds opens what the same place opens in the list that found it, a
// category's or the group's: the place's own details (its phone, its attributes), not the row
// that lists it, whose description is the list's fixed text.
TEST_F(PoiLevelEngineTest, APlaceFoundNearbyOpensTheDetailsItsOwnListOpens)
{
    setup.map.textParts[1] = {{"Phone", "555 0101"}, {"Cuisine", "Thin crust"}};
    setup.map.textParts[2] = {{"Phone", "555 0202"}};
    setup.map.textParts[4] = {{"Phone", "555 0404"}};
    const RadiusEngineMaker engines = [this](const SPlaceSource& source, const cvnBCPlace* parent) {
        return IRadiusSearchEngine_Ptr(new CPoiRadiusEngine(source, parent, Lookup()));
    };
    CEngineCategoryGroupMaker maker(engines);
    SetCategoryGroupMaker(&maker);
    details->referenceLongitude = CPlaceMapWriter::kWest + 2000 * CPlaceMapWriter::kDegreesPerUnit;
    details->referenceLatitude = CPlaceMapWriter::kSouth + 2000 * CPlaceMapWriter::kDegreesPerUnit;

    // What each category's list and the group's list open, by the kind of row and the name.
    std::map<std::pair<int, QString>, QString> opens;
    const auto read = [&opens](CCenteredPlaceList& list) {
        ASSERT_EQ(list.DoSearch(), 1);
        const IItemList_Ptr rows = list.GetItemView(true);
        ASSERT_TRUE(rows);
        for (int i = 0; i < rows->GetCount(); ++i) {
            ISearchableObject_Ptr item;
            rows->GetItem(item, i);
            ISearchableMapObject_Ptr detail;
            list.GetMapObject(detail, i);
            ASSERT_TRUE(item && detail);
            QString name;
            QString text;
            detail->GetDescription(text);
            opens[{item->GetType(), item->GetName(name)}] = text;
        }
    };
    CCategoryRootList root(Params());
    ASSERT_EQ(root.DoSearch(), 1);
    root.BuildItems(true);
    for (const char* categoryName : {"FOOD", "FUEL"}) {
        const cvnBCPlace* category = CategoryNamed(root, QLatin1String(categoryName));
        ASSERT_NE(category, nullptr);
        CPOIList pois(Params(), category, nullptr);
        pois.SetRadiusEngine(QSharedPointer<CPoiRadiusEngine>::create(Params().source, category, Lookup()));
        pois.SetMethod(kLocationByName);
        read(pois);
    }
    CGroupList groups(Params());
    ASSERT_EQ(groups.DoSearch(), 1);
    groups.BuildItems(true);
    ASSERT_EQ(groups.GetCount(), 1);
    CGroupMemberList members(Params(), groups.PlaceAt(0));
    members.SetRadiusEngine(QSharedPointer<CPoiRadiusEngine>::create(Params().source, groups.PlaceAt(0), Lookup()));
    members.SetMethod(kLocationAroundCentre);
    read(members);
    ASSERT_EQ(opens.size(), 10u);
    const std::pair<int, QString> annas{CPOIRow::kType, QStringLiteral("ANNAS PIZZA")};
    ASSERT_TRUE(opens[annas].contains(QLatin1String("555 0101")));

    SetPoiRootMaker([this](const SearchContext_Ptr& context) {
        auto categories = CCategoryGroupList_Ptr::create(context, QString());
        AddSources(*categories, SPlaceSources{Params().source});
        return CListQuery_Ptr(categories);
    });
    CQueryThread worker;
    SetQueryWorker(&worker);
    // Before the worker goes, however the test ends.
    struct Restore {
        ~Restore()
        {
            SetQueryWorker(nullptr);
            SetPoiRootMaker({});
            ClearFixedSearchLocation();
        }
    } restore;
    std::atomic<bool> stopped{false};
    CNearbyPlaceSearch search(details->referenceLongitude, details->referenceLatitude);
    QObject::connect(&search, &SearchNearby::INearbyPlaceSearch::ThreadStopped, [&stopped] { stopped = true; });
    search.Start();
    ASSERT_TRUE(providertest::ProcessUntil([&stopped] { return stopped.load(); }));
    const std::shared_ptr<const SearchNearby::PlaceList> places = search.CurrentList();
    ASSERT_TRUE(places);
    ASSERT_EQ(places->size(), opens.size());
    for (const SearchNearby::NearbyPlace& place : *places) {
        SCOPED_TRACE(place.name.toStdString());
        ASSERT_TRUE(place.object);
        const int kind = place.object->GetType();
        QString rowText;
        place.object->GetDescription(rowText);
        ASSERT_TRUE(place.details) << "no look-up of the place's details";
        const ISearchableMapObject_Ptr opened = place.details();
        ASSERT_TRUE(opened);
        QString text;
        opened->GetDescription(text);
        ASSERT_EQ(opens.count({kind, place.name}), 1u);
        EXPECT_EQ(text, (opens[{kind, place.name}]));
        EXPECT_NE(text, rowText) << "the row's own text";
    }
}

TEST_F(PoiLevelEngineTest, FailingRequestsAndBadInputLeaveTheLevelsEmpty)
{
    // A database whose map is not open.
    placesearchtest::FakeDatabase closed("/maps/closed.img");
    CCategoryRootList unopened(SSourceQueryParams{MakeQueryParams(details), SPlaceSource{&closed, nullptr}});
    EXPECT_EQ(unopened.DoSearch(), 0);
    unopened.BuildItems(true);
    EXPECT_EQ(unopened.GetCount(), 0);

    cvnPlaceKind10 category;
    category.SetCategoryIndex(0);
    category.SetSubIndex(-1);
    cvnPlaceKind11 poi;
    cvnPlaceKind15 group;
    group.SetIndex(-4);
    const QString longText(300, QChar(u'\xd83d'));
    struct Case {
        const char* label;
        int32_t kind;
        const cvnBCPlace* parent;
        QString text;
        bool fails;
    };
    const Case cases[] = {
        {"a kind the levels never ask for", 11, &category, {}, true},
        {"a category request under a point of interest", kCategoryRequestKind, &poi, {}, true},
        {"details of a category", kPoiDetailRequestKind, &category, {}, true},
        {"details of a point of interest without a place behind it", kPoiDetailRequestKind, &poi, {}, true},
        {"member details of a group", kMemberDetailRequestKind, &group, {}, true},
        {"a text beyond the field, all lone surrogates", kCategoryRequestKind, nullptr, longText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SPoiLevelRequest request;
        request.kind = c.kind;
        request.parent = c.parent;
        request.text = c.text;
        request.options = {0, 1};
        PlaceOutput output;
        const int32_t code = engine.Run(Params().source, request, output);
        EXPECT_EQ((static_cast<uint32_t>(code) & 0x800F0000u) == 0x800F0000u, c.fails);
        if (c.fails) {
            EXPECT_EQ(output.GetCount(), 0);
        }
    }

    // The request's maximum bounds what one run appends.
    SPoiLevelRequest one;
    one.kind = kCategoryRequestKind;
    one.maximum = 1;
    PlaceOutput output;
    EXPECT_EQ(engine.Run(Params().source, one, output), 0);
    EXPECT_EQ(output.GetCount(), 1);

    // A radius engine over a parent it cannot search fails the list's step: an empty list.
    CPOIList overGroup(Params(), &category, nullptr);
    overGroup.SetRadiusEngine(QSharedPointer<CPoiRadiusEngine>::create(Params().source, &group, Lookup()));
    overGroup.SetMethod(kLocationByName);
    EXPECT_EQ(overGroup.DoSearch(), 0);
    const IItemList_Ptr none = overGroup.GetItemView(true);
    EXPECT_TRUE(!none || none->GetCount() == 0);
    SRadiusRequest radius;
    PlaceOutput members;
    int32_t maximum = 10;
    CPoiRadiusEngine badGroup(Params().source, &group, Lookup());
    EXPECT_TRUE(IsRadiusSearchFailure(badGroup.SearchGroup(radius, members, &maximum, {})));
    EXPECT_TRUE(IsRadiusSearchFailure(badGroup.ResolvePlace(radius, poi, {})));
    EXPECT_EQ(members.GetCount(), 0);
}

// The open maps as a list of paths, each database with one region of its path's name.
class PathDatabases : public IPlaceDatabases {
public:
    class Database : public IPlaceDatabase, public IPlaceRegion {
    public:
        Database(QByteArray path, double corner) : m_path(std::move(path)), m_corner(corner) {}
        QByteArray GetPath() const override { return m_path; }
        int GetKind() const override { return 0; }
        int GetRegionCount() const override { return 1; }
        const IPlaceRegion* GetRegion(int index) const override { return index == 0 ? this : nullptr; }
        QByteArray GetName() const override { return m_path.toUpper(); }
        void GetBoundingBox(double out[4]) const override { std::fill(out, out + 4, m_corner); }

    private:
        QByteArray m_path;
        double m_corner;
    };
    explicit PathDatabases(const QList<QByteArray>& paths, double corner = 1.0)
    {
        for (const QByteArray& path : paths)
            m_databases.push_back(std::make_unique<Database>(path, corner));
    }
    int GetCount() const override { return static_cast<int>(m_databases.size()); }
    const IPlaceDatabase* GetAt(int index) const override
    {
        return index >= 0 && index < GetCount() ? m_databases[static_cast<size_t>(index)].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<Database>> m_databases;
};

QByteArrayList PathsOf(const IPlaceDatabases& databases)
{
    QByteArrayList paths;
    const int count = databases.GetCount();
    for (int i = 0; i < count; ++i)
        paths << databases.GetAt(i)->GetPath();
    return paths;
}

// The lists keep sources that point into the databases they were enumerated from: those
// must outlive every reload of the maps.
TEST(KeptPlaceDatabasesTest, DatabasesHandedOutOutliveAReloadAndComeBackAsThemselves)
{
    QList<QByteArray> open{"/maps/a.img", "/maps/b.img"};
    CKeptPlaceDatabases kept([&open] { return std::make_unique<PathDatabases>(open); });
    ASSERT_EQ(PathsOf(kept), (QByteArrayList{"/maps/a.img", "/maps/b.img"}));
    const IPlaceDatabase* a = kept.GetAt(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->GetRegion(0), nullptr);
    EXPECT_EQ(a->GetRegion(0)->GetName(), "/MAPS/A.IMG");

    open = {"/maps/b.img"};
    EXPECT_EQ(PathsOf(kept), QByteArrayList{"/maps/b.img"});
    EXPECT_EQ(a->GetPath(), "/maps/a.img") << "a database handed out stays readable";
    EXPECT_EQ(kept.GetAt(1), nullptr);

    open = {"/maps/b.img", "/maps/a.img", "/maps/a.img"};
    EXPECT_EQ(PathsOf(kept), (QByteArrayList{"/maps/b.img", "/maps/a.img"})) << "one database per map";
    EXPECT_EQ(kept.GetAt(1), a);
    EXPECT_EQ(kept.KeptCount(), 2);

    // A map whose bounds are not numbers is still one database, however often it is counted.
    CKeptPlaceDatabases broken([] { return std::make_unique<PathDatabases>(QList<QByteArray>{"/maps/nan.img"}, qQNaN()); });
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(broken.GetCount(), 1);
    EXPECT_EQ(broken.KeptCount(), 1);

    // Map data is outside input: the kept databases are bounded.
    open.clear();
    for (int i = 0; i < CKeptPlaceDatabases::kMaxKept + 10; ++i)
        open << QByteArray("/maps/m") + QByteArray::number(i) + ".img";
    EXPECT_EQ(kept.GetCount(), CKeptPlaceDatabases::kMaxKept - 2);
    EXPECT_EQ(kept.KeptCount(), CKeptPlaceDatabases::kMaxKept);
}

// The search front over the same map, its one database installed as the place databases.
class PoiSearchFrontTest : public PoiLevelEngineTest, public IPlaceDatabases {
protected:
    void SetUp() override
    {
        PoiLevelEngineTest::SetUp();
        SetPlaceDatabases(this);
    }
    void TearDown() override
    {
        SetPlaceDatabases(nullptr);
        PoiLevelEngineTest::TearDown();
    }
    int GetCount() const override { return 1; }
    const IPlaceDatabase* GetAt(int index) const override { return index == 0 ? &town : nullptr; }

    MapQueryParams Where(int32_t map) const { return MapQueryParams{MakeQueryParams(details), nullptr, map}; }
    // The root's category of that name, as the result groups hold it.
    Place_Ptr Category(const QString& name)
    {
        CCategoryRootList root(Params());
        root.DoSearch();
        root.BuildItems(true);
        const cvnBCPlace* category = CategoryNamed(root, name);
        return category != nullptr ? Place_Ptr(CopyLevelPlace(category).release()) : Place_Ptr();
    }
    static QStringList Searched(const CListQuery_Ptr& list, int method)
    {
        if (!list)
            return {"<no list>"};
        if (ISearchMethod* centre = list->HasSearchMethod() != 0 ? list->GetSearchMethodInterface() : nullptr)
            centre->SetMethod(method);
        if (list->DoSearch() != 1)
            return {"<failed>"};
        return Sorted(placesearchtest::RowNames(*list->GetItemView(true)));
    }

    CPoiSearchFront front{&SourceOfMapIndex, [this](const SPlaceSource& source, const cvnBCPlace* parent) {
                              return IRadiusSearchEngine_Ptr(new CPoiRadiusEngine(source, parent, Lookup()));
                          }};
};

TEST_F(PoiSearchFrontTest, CategorySubcategoryAndGroupQueriesOpenTheLevels)
{
    const Place_Ptr food = Category("FOOD");
    ASSERT_TRUE(food);
    EXPECT_EQ(Searched(front.MakeCategoryQuery(Where(0), food), kLocationByName),
              (QStringList{"ANNAS PIZZA", "BENTO BAR", "CORNER SLICE"}));

    CSubcategoryList subcategories(Params(), food.data());
    subcategories.DoSearch();
    subcategories.BuildItems(true);
    Place_Ptr sushi;
    for (int i = 0; i < subcategories.GetCount(); ++i)
        if (GetPlaceName(*subcategories.PlaceAt(i)) == "SUSHI")
            sushi = Place_Ptr(CopyLevelPlace(subcategories.PlaceAt(i)).release());
    ASSERT_TRUE(sushi);
    EXPECT_EQ(Searched(front.MakeSubcategoryQuery(Where(0), food, sushi), kLocationByName), QStringList{"BENTO BAR"});

    CGroupList groups(Params());
    groups.DoSearch();
    groups.BuildItems(true);
    ASSERT_EQ(groups.GetCount(), 1);
    const Place_Ptr group(CopyLevelPlace(groups.PlaceAt(0)).release());
    EXPECT_EQ(Searched(front.MakeGroupQuery(Where(0), group), kLocationAroundCentre).size(), 5);

    // No map at that index, no place, or a place of another kind: no query.
    EXPECT_FALSE(front.MakeCategoryQuery(Where(1), food));
    EXPECT_FALSE(front.MakeCategoryQuery(Where(-1), food));
    EXPECT_FALSE(front.MakeCategoryQuery(Where(0), {}));
    EXPECT_FALSE(front.MakeCategoryQuery(Where(0), group));
    EXPECT_FALSE(front.MakeGroupQuery(Where(0), food));
}

// Around (2000, 2000) of the grid: the fixture map browses by name only within a category.
TEST_F(PoiSearchFrontTest, ThePlaceListKeepsItsCategoriesOrTheAddedOnes)
{
    details->referenceLongitude = CPlaceMapWriter::kWest + 2000 * CPlaceMapWriter::kDegreesPerUnit;
    details->referenceLatitude = CPlaceMapWriter::kSouth + 2000 * CPlaceMapWriter::kDegreesPerUnit;
    const QStringList all{"ANNAS PIZZA", "BENTO BAR", "CORNER SLICE", "NORTH FUEL", "QUAY DIESEL"};
    EXPECT_EQ(Searched(front.MakePlaceListQuery(MakeQueryParams(details), "Places", {}), kLocationAroundCentre), all);
    EXPECT_EQ(Searched(front.MakePlaceListQuery(MakeQueryParams(details), "Places", {"town.img"}), kLocationAroundCentre),
              all);
    EXPECT_EQ(Searched(front.MakePlaceListQuery(MakeQueryParams(details), "Places", {"other.img"}), kLocationAroundCentre),
              QStringList{});

    // Kept to the fuel category.
    const Place_Ptr fuel = Category("FUEL");
    ASSERT_TRUE(fuel);
    const CListQuery_Ptr kept = front.MakePlaceListQuery(MakeQueryParams(details), "Fuel", {});
    front.RestrictCategories(*kept, {CNameTable::Instance().EntryForPlace(fuel.data(), nullptr).number});
    front.PrepareQuery(*kept);
    EXPECT_EQ(Searched(kept, kLocationAroundCentre), (QStringList{"NORTH FUEL", "QUAY DIESEL"}));

    // A category's results join at once; its group query searches them again.
    const CListQuery_Ptr added = front.MakePlaceListQuery(MakeQueryParams(details), "Food", {});
    const Place_Ptr food = Category("FOOD");
    const CListQuery_Ptr category = front.MakeCategoryQuery(Where(0), food);
    ASSERT_TRUE(category);
    front.AddCategoryResults(*added, Where(0), food, *category);
    EXPECT_EQ(added->GetCount(), 3);
    ISearchableObject_Ptr group;
    ASSERT_EQ(added->HasQueryGroup(), 1);
    added->GetQueryGroup()->CreateGroup(group);
    EXPECT_EQ(Searched(group.dynamicCast<CListQuery>(), kLocationAroundCentre),
              (QStringList{"ANNAS PIZZA", "BENTO BAR", "CORNER SLICE"}));
}

TEST(PoiSearchFrontRadiiTest, TheRadiiFollowTheRadiusSteps)
{
    CPoiSearchFront front;
    SearchContext context;
    struct Case {
        int radius;
        int method;
        double detailsRadius;
        QList<float> radii;
    };
    const Case cases[] = {
        {0, 0, 0.0, {0.0f}},
        {5, 1, 0.0, {5.0f}},
        {5, 1, 12.5, {12.5f}},
        {0, 1, 0.0, QList<float>(kFineRadiusSteps.begin(), kFineRadiusSteps.end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        context.thirdValue = c.detailsRadius;
        QList<float> radii{99.0f};
        front.GetSearchRadii(c.radius, c.method, context, radii);
        EXPECT_EQ(radii, c.radii);
    }
}

}  // namespace
