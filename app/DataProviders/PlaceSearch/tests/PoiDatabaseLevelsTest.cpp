// The POI database levels over a scripted engine: the requests each level makes, the rows, what
// a category opens (its one subcategory's places, or the subcategories under "All
// subcategories"), the root of one database, and the merged category root over several
// databases, whose rows keep the places they refer to.
#include "PoiDatabaseLevels.h"

#include "CategoryNameTable.h"
#include "CategoryNames.h"
#include "CompositeLists.h"
#include "DecoratedLevel.h"
#include "FakePlaceEngine.h"
#include "PlaceListFakes.h"
#include "ProductConfig.h"
#include "QueryRun.h"
#include "RowNames.h"
#include "SearchLocation.h"
#include "UnionPlaceList.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ns_PlaceSearch;
using placesearchtest::FakeDatabase;
using placesearchtest::g_livePlaces;
using placesearchtest::RowNames;

template <class TBase>
class CountedLevelPlace : public TBase {
public:
    CountedLevelPlace() { ++g_livePlaces; }
    ~CountedLevelPlace() override { --g_livePlaces; }
};

// One database's catalogue: categories with their subcategories, and groups.
struct FakeCatalogue {
    QList<QPair<QString, QStringList>> categories;
    QStringList groups;
};

// Answers each request from the catalogue of the source's database and records it.
class ScriptedLevelEngine : public IPoiLevelEngine {
public:
    ScriptedLevelEngine() { SetPoiLevelEngine(this); }
    ~ScriptedLevelEngine() override { SetPoiLevelEngine(nullptr); }

    int32_t Run(const SPlaceSource& source, const SPoiLevelRequest& request, PlaceOutput& output) override
    {
        requests.push_back(request);
        parents << (request.parent != nullptr ? GetPlaceName(*request.parent) : QString());
        const FakeCatalogue& catalogue = catalogues[source.database];
        if (request.kind == kPoiDetailRequestKind || request.kind == kMemberDetailRequestKind) {
            if (!detailName.isEmpty()) {
                auto* place = new CountedLevelPlace<cvnPlaceKind12>();
                place->SetName(reinterpret_cast<const char16_t*>(detailName.utf16()));
                output.Add(place);
            }
        } else if (request.kind == kGroupsRequestKind) {
            for (const QString& name : catalogue.groups) {
                auto* group = new CountedLevelPlace<cvnPlaceKind15>();
                group->SetName(reinterpret_cast<const char16_t*>(name.utf16()));
                output.Add(group);
            }
        } else if (request.parent == nullptr) {
            for (const auto& category : catalogue.categories)
                output.Add(Category(category.first));
        } else {
            const QString parent = GetPlaceName(*request.parent);
            for (const auto& category : catalogue.categories)
                if (category.first == parent)
                    for (const QString& sub : category.second)
                        output.Add(Category(sub));
        }
        return resultCode;
    }

    static cvnBCPlace* Category(const QString& name)
    {
        auto* place = new CountedLevelPlace<cvnPlaceKind10>();
        place->SetText(reinterpret_cast<const char16_t*>(name.utf16()));
        return place;
    }

    QMap<const IPlaceDatabase*, FakeCatalogue> catalogues;
    std::vector<SPoiLevelRequest> requests;
    QStringList parents;
    int32_t resultCode = 0;
    // The one result of a detail request; none when empty.
    QString detailName;
};

class PoiDatabaseLevelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        CNameTable::Instance().Clear();
        CNameTable::Instance().SetNameMode(CNameTable::kOwnNames);
        g_livePlaces = 0;
        details = SearchContext_Ptr::create();
    }
    void TearDown() override { SetCategoryGroupMaker(nullptr); }

    SSourceQueryParams ParamsFor(const FakeDatabase& database) const
    {
        return SSourceQueryParams{MakeQueryParams(details), SPlaceSource{&database, nullptr}};
    }
    static QString TitleOf(const IQuery_Ptr& level)
    {
        QString title;
        level->GetTitle(title);
        return title;
    }

    SearchContext_Ptr details;
    ScriptedLevelEngine engine;
    FakeDatabase east{"/maps/east.img"};
    FakeDatabase west{"/maps/west.img"};
};

TEST(PoiLevelPlaceCopyTest, AKindFifteenPlaceIsCopiedOnlyWhenItIsACategoryPlace)
{
    int record = 42;
    cvnPlaceKind15 category;
    category.SetName(u"Restaurants");
    category.SetEntry(&record);
    const std::unique_ptr<cvnBCPlace> copy = CopyLevelPlace(&category);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetKind(), cvnPlaceKind15::kKind);
    const auto& copied = static_cast<const cvnPlaceKind15&>(*copy);
    EXPECT_EQ(QString::fromUtf16(copied.GetName()), QStringLiteral("Restaurants"));
    EXPECT_EQ(copied.GetEntry(), &record);

    // A kind alone is no proof of the class: a copy read past the object would be garbage.
    cvnBCPlace posingAsCategory(cvnPlaceKind15::kKind);
    EXPECT_EQ(CopyLevelPlace(&posingAsCategory), nullptr);
}

TEST_F(PoiDatabaseLevelsTest, EachIndexLevelMakesItsRequestAndShowsItsRows)
{
    engine.catalogues[&east] = {{{"Fuel", {}}, {"Banks", {}}}, {"Harbour walk"}};
    CCategoryRootList categories(ParamsFor(east));
    CGroupList groups(ParamsFor(east));
    ASSERT_EQ(categories.DoSearch(), 1);
    ASSERT_EQ(groups.DoSearch(), 1);

    ASSERT_EQ(engine.requests.size(), 2u);
    const SPoiLevelRequest& category = engine.requests[0];
    EXPECT_EQ(category.first, 4);
    EXPECT_EQ(category.second, 0);
    EXPECT_EQ(category.kind, 10);
    EXPECT_EQ(category.maximum, -1);
    EXPECT_TRUE(category.text.isEmpty());
    EXPECT_EQ(category.parent, nullptr);
    EXPECT_EQ(category.options, (std::vector<uint8_t>{0, 1}));
    const SPoiLevelRequest& group = engine.requests[1];
    EXPECT_EQ(group.first, 1);
    EXPECT_EQ(group.kind, 15);
    // A source without a region asks with 1.
    EXPECT_EQ(group.options, (std::vector<uint8_t>{1}));

    // The engine's order is kept (sort mode 2).
    EXPECT_EQ(RowNames(*categories.BuildItems(true)), (QStringList{"Fuel", "Banks"}));
    EXPECT_EQ(RowNames(*groups.BuildItems(true)), (QStringList{"Harbour walk"}));
    ISearchableObject_Ptr row;
    categories.BuildItems(false)->GetItem(row, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetType(), CCategoryRow::kType);
    groups.BuildItems(false)->GetItem(row, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetType(), CGroupRow::kType);
}

// What a screen reads: the rows stay built while among the last 16 read, each still the level's
// own row (a category row, which the category browser looks for), and older ones are made again.
TEST_F(PoiDatabaseLevelsTest, AnIndexLevelsViewKeepsSixteenBuiltRows)
{
    FakeCatalogue& catalogue = engine.catalogues[&east];
    for (int i = 0; i < 17; ++i)
        catalogue.categories.append({QStringLiteral("Category %1").arg(i), {}});
    CCategoryRootList categories(ParamsFor(east));
    ASSERT_EQ(categories.DoSearch(), 1);
    const IItemList_Ptr view = categories.GetItemView(true);
    ASSERT_EQ(view->GetCount(), 17);

    ISearchableObject_Ptr first;
    ISearchableObject_Ptr again;
    view->GetItem(first, 0);
    view->GetItem(again, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.data(), again.data()) << "a cached row is not built again";
    EXPECT_NE(dynamic_cast<CCategoryRow*>(first.data()), nullptr);

    for (int i = 1; i < 17; ++i)
        view->GetItem(again, i);
    view->GetItem(again, 16);
    view->GetItem(again, 0);
    ASSERT_TRUE(again);
    EXPECT_NE(first.data(), again.data()) << "row 0 was the seventeenth read, no longer cached";
    view->GetItem(again, 17);
    EXPECT_FALSE(again);
}

TEST_F(PoiDatabaseLevelsTest, AStepFailsOnTheFailureBitsOrWithoutAnEngine)
{
    engine.catalogues[&east] = {{{"Fuel", {}}}, {}};
    struct Case {
        int32_t code;
        int expected;
    };
    for (const Case& c : {Case{0, 1}, Case{static_cast<int32_t>(0x800E0000u), 1},
                          Case{static_cast<int32_t>(0x800F0001u), 0}}) {
        SCOPED_TRACE(c.code);
        engine.resultCode = c.code;
        CCategoryRootList level(ParamsFor(east));
        EXPECT_EQ(level.DoSearch(), c.expected);
    }
    SetPoiLevelEngine(nullptr);
    CCategoryRootList level(ParamsFor(east));
    EXPECT_EQ(level.DoSearch(), 0);
    SetPoiLevelEngine(&engine);
}

TEST_F(PoiDatabaseLevelsTest, GroupsAreNotSearchedWhileThePoiVisibilityByteIsSet)
{
    engine.catalogues[&east] = {{}, {"Harbour walk"}};
    details->firstByte = 1;
    CGroupList groups(ParamsFor(east));
    EXPECT_EQ(groups.DoSearch(), 1);
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_EQ(groups.BuildItems(true)->GetCount(), 0);
}

TEST_F(PoiDatabaseLevelsTest, OneSubcategoryOpensItsPlacesAndSeveralComeUnderAllSubcategories)
{
    engine.catalogues[&east] = {{{"Fuel", {"Diesel"}}, {"Food", {"Pizza", "Grill"}}}, {}};
    CCategoryRootList root(ParamsFor(east));
    ASSERT_EQ(root.DoSearch(), 1);
    root.BuildItems(true);

    const QList<IQuery_Ptr> fuel = root.CreateChildQueries(0);
    ASSERT_EQ(fuel.size(), 1);
    auto* pois = dynamic_cast<CPOIList*>(fuel.front().data());
    ASSERT_NE(pois, nullptr);
    EXPECT_EQ(TitleOf(fuel.front()), "Diesel");
    EXPECT_EQ(pois->SecondText(), "Fuel\tDiesel");
    EXPECT_EQ(engine.parents.last(), "Fuel");

    const QList<IQuery_Ptr> food = root.CreateChildQueries(1);
    ASSERT_EQ(food.size(), 1);
    auto* decorated = AsDecorated(dynamic_cast<CListQuery*>(food.front().data()));
    ASSERT_NE(decorated, nullptr);
    EXPECT_EQ(RowNames(*decorated->GetItemView(true)), (QStringList{"All subcategories", "Pizza", "Grill"}));
    auto* subcategories = dynamic_cast<CSubcategoryList*>(decorated->Inner().data());
    ASSERT_NE(subcategories, nullptr);
    EXPECT_EQ(subcategories->SecondText(), "Food");
    EXPECT_EQ(TitleOf(decorated->Inner()), "Food");

    EXPECT_TRUE(root.CreateChildQueries(2).isEmpty());
    EXPECT_TRUE(root.CreateChildQueries(-1).isEmpty());
}

TEST_F(PoiDatabaseLevelsTest, PoiListNamesAndPathKeys)
{
    std::unique_ptr<cvnBCPlace> fuel(ScriptedLevelEngine::Category("Fuel"));
    std::unique_ptr<cvnBCPlace> diesel(ScriptedLevelEngine::Category("Diesel"));
    std::unique_ptr<cvnBCPlace> nosub(ScriptedLevelEngine::Category("NOSUB"));
    struct Case {
        const char* label;
        const cvnBCPlace* category;
        const cvnBCPlace* subcategory;
        QString title;
        QString key;
    };
    const Case cases[] = {
        {"subcategory", fuel.get(), diesel.get(), "Diesel", "Fuel\tDiesel"},
        {"NOSUB takes the category's text", fuel.get(), nosub.get(), "Fuel", "Fuel\tFuel"},
        {"whole category", fuel.get(), nullptr, "Fuel", "Fuel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CPOIList list(ParamsFor(east), c.category, c.subcategory);
        QString title;
        list.GetTitle(title);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(list.SecondText(), c.key);
    }
    // The list keeps copies: the places it was made from may go.
    CPOIList list(ParamsFor(east), fuel.get(), diesel.get());
    fuel.reset();
    diesel.reset();
    ASSERT_NE(list.Subcategory(), nullptr);
    EXPECT_EQ(GetPlaceName(*list.Subcategory()), "Diesel");
    EXPECT_EQ(GetPlaceName(*list.Category()), "Fuel");
}

TEST_F(PoiDatabaseLevelsTest, TheRootOfOneDatabase)
{
    struct Case {
        const char* label;
        FakeCatalogue catalogue;
        QStringList rows;
    };
    const Case cases[] = {
        {"groups only", {{}, {"Harbour walk"}}, {"Harbour walk"}},
        {"categories only", {{{"Fuel", {}}}, {}}, {"Fuel"}},
        // The joined view shows its rows in name order; the groups are its first child.
        {"both joined", {{{"Fuel", {}}}, {"Harbour walk"}}, {"Fuel", "Harbour walk"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine.catalogues[&east] = c.catalogue;
        const CListQuery_Ptr root = CreateCategoryAndGroupRoot(ParamsFor(east));
        ASSERT_TRUE(root);
        EXPECT_EQ(RowNames(*root), c.rows);
        if (c.rows.isEmpty()) {
            EXPECT_NE(dynamic_cast<CGroupList*>(root.data()), nullptr);
        }
        if (auto* joined = dynamic_cast<CJoinedList*>(root.data())) {
            ASSERT_EQ(joined->ChildCount(), 2);
            EXPECT_NE(dynamic_cast<CGroupList*>(joined->Children()[0].data()), nullptr);
            EXPECT_NE(dynamic_cast<CCategoryRootList*>(joined->Children()[1].data()), nullptr);
            ASSERT_FALSE(joined->ItemOrigins().empty());
            EXPECT_EQ(joined->ItemOrigins().front().first, 0);
        } else {
            EXPECT_LE(c.rows.size(), 1);
        }
    }
}

TEST_F(PoiDatabaseLevelsTest, TheMergedRootShowsOneRowPerNameAndKeepsItsPlaces)
{
    engine.catalogues[&east] = {{{"Restaurants", {}}, {"Fuel", {}}}, {"Harbour walk"}};
    engine.catalogues[&west] = {{{"Restaurants", {}}, {"Banks", {}}}, {}};
    {
        auto groupList = CCategoryGroupList_Ptr::create(details, QString());
        AddSources(*groupList, SPlaceSources{SPlaceSource{&east, nullptr}, SPlaceSource{&west, nullptr}});

        // Groups and categories of both databases; their places now belong to the group list.
        EXPECT_EQ(g_livePlaces.load(), 5);
        EXPECT_EQ(groupList->OwnedPlaceCount(), 5);
        EXPECT_EQ(RowNames(*groupList->GetItemView(true)), (QStringList{"Banks", "Fuel", "Harbour walk", "Restaurants"}));

        // The rows still read the places they refer to after the levels that found them went.
        const CGroupStore& store = groupList->Store();
        CCategoryGroup_Ptr restaurants;
        for (const CCategoryGroup_Ptr& group : store.Groups())
            if (group->Name() == "Restaurants")
                restaurants = group;
        ASSERT_TRUE(restaurants);
        ASSERT_EQ(restaurants->Entries().size(), 2u);
        QList<const IPlaceDatabase*> databases;
        for (const SCategoryGroupEntry& entry : restaurants->Entries()) {
            ASSERT_NE(entry.place, nullptr);
            EXPECT_TRUE(groupList->OwnsPlace(entry.place));
            EXPECT_EQ(GetPlaceName(*entry.place), "Restaurants");
            databases << entry.source.database;
        }
        EXPECT_EQ(databases, (QList<const IPlaceDatabase*>{&east, &west}));
        QStringList sources;
        groupList->GetItemSources(sources, 3);
        EXPECT_EQ(sources, (QStringList{"east.img", "west.img"}));
    }
    EXPECT_EQ(g_livePlaces.load(), 0);
}

TEST_F(PoiDatabaseLevelsTest, AMergedRowOpensThePlacesOfEveryDatabaseThatHoldsIt)
{
    InstallPoiCategoryGroupMaker();
    engine.catalogues[&east] = {{{"Restaurants", {}}, {"Fuel", {}}}, {}};
    engine.catalogues[&west] = {{{"Restaurants", {}}}, {}};
    auto groupList = CCategoryGroupList_Ptr::create(details, QString());
    AddSources(*groupList, SPlaceSources{SPlaceSource{&east, nullptr}, SPlaceSource{&west, nullptr}});
    ASSERT_EQ(RowNames(*groupList->GetItemView(true)), (QStringList{"Fuel", "Restaurants"}));

    const QList<IQuery_Ptr> restaurants = groupList->CreateChildQueries(1);
    ASSERT_EQ(restaurants.size(), 1);
    auto* level = GetPrimary(dynamic_cast<CListQuery*>(restaurants.front().data()));
    auto* unionList = dynamic_cast<CUnionPlaceList*>(level);
    ASSERT_NE(unionList, nullptr);
    ASSERT_EQ(unionList->ChildCount(), 2);
    QList<const IPlaceDatabase*> databases;
    for (const CListQuery_Ptr& child : unionList->Children()) {
        auto* pois = dynamic_cast<CPOIList*>(child.data());
        ASSERT_NE(pois, nullptr);
        EXPECT_EQ(pois->SecondText(), "Restaurants");
        databases << pois->Source().database;
    }
    EXPECT_EQ(databases, (QList<const IPlaceDatabase*>{&east, &west}));

    // A name one database holds opens that database's list alone.
    const QList<IQuery_Ptr> fuel = groupList->CreateChildQueries(0);
    ASSERT_EQ(fuel.size(), 1);
    EXPECT_NE(dynamic_cast<CPOIList*>(GetPrimary(dynamic_cast<CListQuery*>(fuel.front().data()))), nullptr);
}

TEST_F(PoiDatabaseLevelsTest, TheListOfAllPlacesBelowAnIndexLevel)
{
    engine.catalogues[&east] = {{{"Fuel", {"Diesel"}}, {"Food", {"Pizza", "Grill"}}}, {"Harbour walk", "Old town"}};
    CCategoryRootList root(ParamsFor(east));
    // The root searches first when it has not.
    const CListQuery_Ptr all = root.CreateList();
    auto* unionList = dynamic_cast<CUnionPlaceList*>(all.data());
    ASSERT_NE(unionList, nullptr);
    ASSERT_EQ(unionList->ChildCount(), 2);
    QStringList keys;
    for (const CListQuery_Ptr& child : unionList->Children()) {
        auto* pois = dynamic_cast<CPOIList*>(child.data());
        ASSERT_NE(pois, nullptr);
        EXPECT_EQ(pois->Subcategory(), nullptr);
        keys << pois->SecondText();
    }
    EXPECT_EQ(keys, (QStringList{"Fuel", "Food"}));

    CGroupList groups(ParamsFor(east));
    groups.DoSearch();
    groups.BuildItems(true);
    const CListQuery_Ptr members = groups.CreateList();
    auto* memberUnion = dynamic_cast<CUnionPlaceList*>(members.data());
    ASSERT_NE(memberUnion, nullptr);
    ASSERT_EQ(memberUnion->ChildCount(), 2);
    auto* oldTown = dynamic_cast<CGroupMemberList*>(memberUnion->Children()[1].data());
    ASSERT_NE(oldTown, nullptr);
    EXPECT_EQ(oldTown->SecondText(), "Old town");
}

TEST_F(PoiDatabaseLevelsTest, PoiRowNames)
{
    struct Case {
        const char16_t* name;
        QString shown;
    };
    for (const Case& c : {Case{u"  Blue Anchor \t", "Blue Anchor"}, Case{u"Quay", "Quay"}}) {
        PlaceOutput output;
        auto* place = new cvnPlaceKind11();
        place->SetName(c.name);
        output.Add(place);
        CPOIRow row(&output, 0, nullptr);
        QString name;
        EXPECT_EQ(row.GetName(name), c.shown);
        EXPECT_EQ(row.GetType(), 3);
        CGroupMemberRow member(&output, 0, nullptr);
        EXPECT_EQ(member.GetName(name), c.shown);
        EXPECT_EQ(member.GetType(), 6);
    }
    // A place without a name shows its category in brackets.
    PlaceOutput output;
    output.Add(new cvnPlaceKind11());
    CPOIRow row(&output, 0, nullptr);
    QString name;
    row.GetName(name);
    EXPECT_TRUE(name.startsWith("[ ") && name.endsWith(" ]")) << name.toStdString();
}

TEST_F(PoiDatabaseLevelsTest, ThePoiRootTakesTheMatchingSources)
{
    fakeengine::FakePlaceDatabases databases;
    databases.AddDatabase("/maps/east.img", 3, {{"East"}});
    databases.AddDatabase("/maps/west.img", 3, {{"West"}});
    databases.AddDatabase("/maps/aaa.img", 3, {{"Help"}});
    SetPlaceDatabases(&databases);
    engine.catalogues[databases.GetAt(0)] = {{{"Fuel", {}}}, {}};
    engine.catalogues[databases.GetAt(1)] = {{{"Banks", {}}}, {}};
    engine.catalogues[databases.GetAt(2)] = {{{"Roadside help", {}}}, {}};
    struct Case {
        const char* label;
        QStringList include;
        QString aaa;
        QStringList exclude;
        QStringList rows;
    };
    const Case cases[] = {
        {"all", {}, {}, {}, {"Banks", "Fuel", "Roadside help"}},
        {"special and excluded sources left out", {}, "aaa.img", {"west.img"}, {"Fuel"}},
        {"include names win", {"west.img", "aaa.img"}, "aaa.img", {"west.img"}, {"Banks", "Roadside help"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        details->defaultRegions = c.include;
        details->aaaRegionText = c.aaa;
        details->excludedRegions = c.exclude;
        const CListQuery_Ptr root = CategoryRootLevel(details);
        ASSERT_TRUE(root);
        auto* groupList = dynamic_cast<CCategoryGroupList*>(GetPrimary(root.data()));
        ASSERT_NE(groupList, nullptr);
        EXPECT_EQ(RowNames(*groupList->GetItemView(true)), c.rows);
    }
    SetPlaceDatabases(nullptr);
}

TEST_F(PoiDatabaseLevelsTest, APoiListOverAFixedPositionFixesTheSearchCentre)
{
    ClearFixedSearchLocation();
    std::unique_ptr<cvnBCPlace> fuel(ScriptedLevelEngine::Category("Fuel"));
    {
        CPOIList following(ParamsFor(east), fuel.get(), nullptr);
        EXPECT_FALSE(IsSearchLocationFixed());
    }
    details->followsCurrentPosition = 0;
    details->referenceLongitude = 10.0;
    details->referenceLatitude = 50.0;
    CPOIList fixed(ParamsFor(east), fuel.get(), nullptr);
    EXPECT_TRUE(IsSearchLocationFixed());
    ClearFixedSearchLocation();
}

TEST_F(PoiDatabaseLevelsTest, OpeningARowAsksForItsDetails)
{
    details->referenceLongitude = 10.0;
    details->referenceLatitude = 50.0;
    std::unique_ptr<cvnBCPlace> fuel(ScriptedLevelEngine::Category("Fuel"));
    cvnPlaceKind11 quay;
    quay.SetName(u"Quay");
    CPOIList pois(ParamsFor(east), fuel.get(), nullptr);
    CGroupMemberList members(ParamsFor(east), &quay);
    const int placesBefore = g_livePlaces.load();
    {
        engine.detailName = "Quay detail";
        const ISearchableMapObject_Ptr poi = pois.CreateItemObject(quay);
        ASSERT_TRUE(poi);
        EXPECT_EQ(poi->GetType(), CPOIDetailItem::kType);
        const SPoiLevelRequest& request = engine.requests.back();
        EXPECT_EQ(request.kind, 12);
        EXPECT_EQ(request.maximum, 1);
        EXPECT_EQ(request.parent, &quay);
        EXPECT_EQ(request.longitude, 10.0);
        EXPECT_EQ(request.latitude, 50.0);

        const ISearchableMapObject_Ptr member = members.CreateItemObject(quay);
        ASSERT_TRUE(member);
        EXPECT_EQ(engine.requests.back().kind, 17);
        QString name;
        EXPECT_EQ(member->GetName(name), "Quay detail");
        // The items own the places they show.
        EXPECT_EQ(g_livePlaces.load(), placesBefore + 2);
    }
    EXPECT_EQ(g_livePlaces.load(), placesBefore);

    engine.detailName.clear();
    EXPECT_FALSE(pois.CreateItemObject(quay));
    EXPECT_FALSE(members.CreateItemObject(quay));
}

// A place's details carry the category and subcategory of the list they were opened from, as
// copies of their own: the details outlive the list.
TEST_F(PoiDatabaseLevelsTest, APlacesDetailsKeepTheListsCategoryAndSubcategory)
{
    std::unique_ptr<cvnBCPlace> fuel(ScriptedLevelEngine::Category("Fuel"));
    std::unique_ptr<cvnBCPlace> diesel(ScriptedLevelEngine::Category("Diesel"));
    cvnPlaceKind11 quay;
    quay.SetName(u"Quay");
    engine.detailName = "Quay detail";
    const struct {
        const char* label;
        const cvnBCPlace* category;
        const cvnBCPlace* subcategory;
        // Null: the item has no subcategory.
        const char* subcategoryName;
    } cases[] = {
        {"category and subcategory", fuel.get(), diesel.get(), "Diesel"},
        {"category alone", fuel.get(), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QSharedPointer<CPOIDetailItem> item;
        {
            CPOIList pois(ParamsFor(east), c.category, c.subcategory);
            item = pois.CreateItemObject(quay).dynamicCast<CPOIDetailItem>();
        }
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->CategoryPlace());
        EXPECT_NE(item->CategoryPlace().data(), c.category);
        EXPECT_EQ(item->CategoryPlace()->GetKind(), cvnPlaceKind10::kKind);
        EXPECT_EQ(GetPlaceName(*item->CategoryPlace()), "Fuel");
        if (c.subcategoryName == nullptr) {
            EXPECT_FALSE(item->SubcategoryPlace());
            continue;
        }
        ASSERT_TRUE(item->SubcategoryPlace());
        EXPECT_NE(item->SubcategoryPlace().data(), c.subcategory);
        EXPECT_EQ(GetPlaceName(*item->SubcategoryPlace()), QLatin1String(c.subcategoryName));
    }

    // A list made without a category has an empty category place, and so have its details.
    CPOIList uncategorised(ParamsFor(east), nullptr, nullptr);
    const auto item = uncategorised.CreateItemObject(quay).dynamicCast<CPOIDetailItem>();
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->CategoryPlace());
    EXPECT_TRUE(GetPlaceName(*item->CategoryPlace()).isEmpty());
    EXPECT_FALSE(item->SubcategoryPlace());
}

// Records what a row hands to the address data maker; the attributes arrive afterwards.
struct RecordedAddress : IPOIAddressData {
    QString name;
    GeoPosition3D position;
    int kind = 0;
    int type = 0;
    int specific = 0;
    QString GetName() const override { return name; }
    GeoPosition3D GetPosition() const override { return position; }
    int GetSymbolKind() const override { return kind; }
    int GetTypeCode() const override { return type; }
    int GetSpecificCode() const override { return specific; }
    void AddAttribute(const QString&, const QString&) override {}
};

TEST_F(PoiDatabaseLevelsTest, APlaceRowIsAMapObjectOfItsPlace)
{
    fakeengine::FakePlaceDatabases databases;
    databases.AddDatabase("/maps/east.img", 3, {{"East"}, {"North"}});
    const IPlaceDatabase* database = databases.GetAt(0);
    const SSourceQueryParams params{MakeQueryParams(details), SPlaceSource{database, database->GetRegion(1)}};
    SetPOIAddressDataMaker([](const QString& name, const GeoPosition3D& position, int kind, int type, int specific) {
        auto record = QSharedPointer<RecordedAddress>::create();
        record->name = name;
        record->position = position;
        record->kind = kind;
        record->type = type;
        record->specific = specific;
        return IPOIAddressData_Ptr(record);
    });
    // Far from every place: a distance worked out from the search centre would not be the
    // place's own.
    SetFixedSearchLocation(-60.0, -30.0);

    PlaceOutput output;
    auto* poi = new cvnPlaceKind11();
    poi->SetName(u" Blue Anchor ");
    poi->SetPosition(10.5, 50.25);
    poi->SetDistance(2.5f);
    poi->SetValue(42);
    poi->SetLastValue(7);
    output.Add(poi);
    auto* member = new cvnPlaceKind16();
    member->SetName(u"Old mill");
    member->SetPosition(11.0, 51.0);
    member->SetDistance(3.25f);
    // Feature category 13 draws from symbol set 1.
    member->SetValue(13);
    member->SetShortValue(9);
    output.Add(member);

    struct Case {
        const char* label;
        QSharedPointer<CPOIRow> row;
        int type;
        QString description;
        double longitude, latitude, distance;
        ObjectIconRef icon;
        SMapRef mapRef;
        QString name;
        int kind, category, specific;
    };
    const Case cases[] = {
        {"point of interest", QSharedPointer<CPOIRow>::create(&output, 0, &params), 3, "POI_Test (Description)", 10.5,
         50.25, 2.5, ObjectIconRef(5, 42, 7), SMapRef{42, 7, 1}, "Blue Anchor", 5, 42, 7},
        {"group member", QSharedPointer<CGroupMemberRow>::create(&output, 1, &params), 6, "", 11.0, 51.0, 3.25,
         ObjectIconRef(1, 9, -1), SMapRef{-1, -1, 1}, "Old mill", 1, 9, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CPOIRow& row = *c.row;
        EXPECT_EQ(row.GetType(), c.type);
        EXPECT_EQ(row.IsMapObject(), 1);
        ISearchableMapObject* object = row.AsMapObject();
        ASSERT_EQ(object, &row);
        QString text;
        object->GetDescription(text);
        EXPECT_EQ(text, c.description);
        EXPECT_EQ(object->GetLongitude(), c.longitude);
        EXPECT_EQ(object->GetLatitude(), c.latitude);
        EXPECT_EQ(object->GetDistance(), c.distance);

        // The second interface carries the icon key and the object ids.
        auto* icons = dynamic_cast<IItemIconSource*>(row.GetCategories());
        ASSERT_NE(icons, nullptr);
        ObjectIconRef icon;
        icons->GetIconRef(icon);
        EXPECT_EQ(icon.kind, c.icon.kind);
        EXPECT_EQ(icon.set, c.icon.set);
        EXPECT_EQ(icon.id, c.icon.id);
        EXPECT_EQ(icons->GetMapRefs(), QList<SMapRef>{c.mapRef});

        IPOIAddressData_Ptr address;
        object->GetAddressData(address);
        auto* recorded = dynamic_cast<RecordedAddress*>(address.data());
        ASSERT_NE(recorded, nullptr);
        EXPECT_EQ(recorded->name, c.name);
        EXPECT_EQ(recorded->position.longitude, c.longitude);
        EXPECT_EQ(recorded->position.latitude, c.latitude);
        EXPECT_EQ(recorded->kind, c.kind);
        EXPECT_EQ(recorded->type, c.category);
        EXPECT_EQ(recorded->specific, c.specific);
    }

    // A row beyond the output has no place: no position, an unknown distance, no address.
    CPOIRow beyond(&output, 2, &params);
    EXPECT_EQ(beyond.Place(), nullptr);
    EXPECT_EQ(beyond.GetDistance(), -1.0);
    EXPECT_EQ(beyond.GetLongitude(), 0.0);
    EXPECT_EQ(beyond.GetMapRefs(), (QList<SMapRef>{SMapRef{-1, -1, 1}}));
    ClearFixedSearchLocation();
    SetPOIAddressDataMaker({});
}

TEST_F(PoiDatabaseLevelsTest, AnEmptyUnionStandsForMissingPlaces)
{
    const QSharedPointer<CUnionPlaceList> empty = CreateEmptyUnion(details);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Context(), details);
    EXPECT_EQ(empty->ChildCount(), 0);
    EXPECT_TRUE(empty->SecondText().isEmpty());
    EXPECT_EQ(empty->DoSearch(), 1);
    EXPECT_EQ(empty->GetCount(), 0);
    EXPECT_EQ(RowNames(*empty->GetItemView(true)), QStringList());
}

TEST_F(PoiDatabaseLevelsTest, TheListOfAllPlacesBelowTheRoot)
{
    InstallPoiCategoryGroupMaker();
    fakeengine::FakePlaceDatabases databases;
    databases.AddDatabase("/maps/east.img", 3, {{"East"}});
    databases.AddDatabase("/maps/west.img", 3, {{"West"}});
    SetPlaceDatabases(&databases);
    const IPlaceDatabase* eastDb = databases.GetAt(0);
    const IPlaceDatabase* westDb = databases.GetAt(1);
    engine.catalogues[eastDb] = {{{"Restaurants", {}}, {"Fuel", {}}}, {"Harbour walk"}};
    engine.catalogues[westDb] = {{{"Restaurants", {}}}, {}};

    const CListQuery_Ptr root = CategoryRootLevel(details);
    ASSERT_TRUE(root);
    auto* groupList = dynamic_cast<CCategoryGroupList*>(GetPrimary(root.data()));
    ASSERT_NE(groupList, nullptr);
    groupList->SetTitle("Places");
    IListFactory* factory = AsListFactory(groupList);
    ASSERT_NE(factory, nullptr);
    const CListQuery_Ptr all = factory->CreateList();
    auto* unionList = dynamic_cast<CUnionPlaceList*>(all.data());
    ASSERT_NE(unionList, nullptr);
    EXPECT_EQ(TitleOf(all), "Places");
    // One list per database that holds a row: the group's members, the fuel stations, the
    // restaurants of both databases.
    QStringList children;
    for (const CListQuery_Ptr& child : unionList->Children()) {
        const QString kind = dynamic_cast<CGroupMemberList*>(child.data()) != nullptr ? "members" : "places";
        auto* place = dynamic_cast<CPlaceList*>(child.data());
        ASSERT_NE(place, nullptr);
        children << kind + ":" + child->SecondText() + "@" + SourceFileName(place->Source().database);
    }
    children.sort();
    EXPECT_EQ(children, (QStringList{"members:Harbour walk@east.img", "places:Fuel@east.img",
                                     "places:Restaurants@east.img", "places:Restaurants@west.img"}));

    // A root of one row is that row's list itself.
    engine.catalogues[eastDb] = {{{"Fuel", {}}}, {}};
    engine.catalogues[westDb] = {};
    const CListQuery_Ptr oneRow = CategoryRootLevel(details);
    auto* oneRowList = dynamic_cast<CCategoryGroupList*>(GetPrimary(oneRow.data()));
    ASSERT_NE(oneRowList, nullptr);
    const CListQuery_Ptr single = oneRowList->CreateList();
    auto* fuel = dynamic_cast<CPOIList*>(single.data());
    ASSERT_NE(fuel, nullptr);
    EXPECT_EQ(fuel->SecondText(), "Fuel");
    SetPlaceDatabases(nullptr);
}

TEST_F(PoiDatabaseLevelsTest, FlaggedEntriesAreLeftOutWhenAsked)
{
    CCategoryGroupList list(details, QString());
    SCategoryGroupEntry plain{SPlaceSource{&east, nullptr}, ScriptedLevelEngine::Category("Fuel")};
    SCategoryGroupEntry flagged{SPlaceSource{&west, nullptr}, ScriptedLevelEngine::Category("Fuel")};
    flagged.flag = 1;
    list.AddEntry({"Fuel", 1}, plain);
    list.AddEntry({"Fuel", 1}, flagged);
    SCategoryGroupEntry lone{SPlaceSource{&west, nullptr}, ScriptedLevelEngine::Category("Banks")};
    lone.flag = 1;
    list.AddEntry({"Banks", 2}, lone);
    const CCategoryGroup& fuel = *list.Store().GroupAt(0);
    const CCategoryGroup& banks = *list.Store().GroupAt(1);

    CPoiCategoryGroupMaker maker;
    const CListQuery_Ptr both = maker.BuildGroupList(fuel, details, false);
    auto* unionList = dynamic_cast<CUnionPlaceList*>(both.data());
    ASSERT_NE(unionList, nullptr);
    EXPECT_EQ(unionList->ChildCount(), 2);
    const CListQuery_Ptr plainOnly = maker.BuildGroupList(fuel, details, true);
    auto* pois = dynamic_cast<CPOIList*>(plainOnly.data());
    ASSERT_NE(pois, nullptr);
    EXPECT_EQ(pois->Source().database, &east);
    // Nothing is left of a group of flagged entries.
    EXPECT_FALSE(maker.BuildGroupList(banks, details, true));
    EXPECT_TRUE(maker.BuildGroupList(banks, details, false));
}

// Opens for every group what the test gives it.
class FixedGroupMaker : public ICategoryGroupMaker {
public:
    CListQuery_Ptr BuildGroupList(const CCategoryGroup&, const SearchContext_Ptr&, bool) override { return level; }
    CListQuery_Ptr CreateAllPlacesList(CCategoryGroupList&) override { return {}; }
    QList<CListQuery_Ptr> CreateTravelAgentLists(const CCategoryGroupList_Ptr&, const SearchContext_Ptr&) override
    {
        return {};
    }
    CListQuery_Ptr level;
};

TEST_F(PoiDatabaseLevelsTest, AGroupRowOpensAnIndexLevelUnderAllSubcategoriesWhenTheDetailsOfferIt)
{
    engine.catalogues[&east] = {{{"Food", {"Pizza", "Grill"}}}, {}};
    std::unique_ptr<cvnBCPlace> food(ScriptedLevelEngine::Category("Food"));
    FixedGroupMaker maker;
    SetCategoryGroupMaker(&maker);
    struct Case {
        const char* label;
        int32_t flags;
        bool indexLevel;
        bool decorated;
    };
    const Case cases[] = {
        {"offered, an index level", SearchContext::kDefaultFlags, true, true},
        {"not offered", SearchContext::kDefaultFlags & ~SearchContext::kAllSubcategories, true, false},
        {"offered, a list around a centre", SearchContext::kDefaultFlags, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        details->flags = c.flags;
        if (c.indexLevel) {
            auto subcategories = QSharedPointer<CSubcategoryList>::create(ParamsFor(east), food.get());
            subcategories->DoSearch();
            maker.level = subcategories;
        } else {
            maker.level = QSharedPointer<CPOIList>::create(ParamsFor(east), food.get(), nullptr);
        }
        CCategoryGroupList list(details, QString());
        list.AddEntry({"Food", 1}, SCategoryGroupEntry{SPlaceSource{&east, nullptr}, ScriptedLevelEngine::Category("Food")});
        list.SetSecondText("POI");
        const QList<IQuery_Ptr> opened = list.CreateChildQueries(0);
        ASSERT_EQ(opened.size(), 1);
        auto* level = dynamic_cast<CListQuery*>(opened.front().data());
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->SecondText(), "POI\tFood");
        EXPECT_EQ(GetPrimary(level), maker.level.data());
        CDecoratedLevel* decorated = AsDecorated(level);
        EXPECT_EQ(decorated != nullptr, c.decorated);
        if (decorated != nullptr) {
            EXPECT_EQ(RowNames(*decorated->GetItemView(true)), (QStringList{"All subcategories", "Pizza", "Grill"}));
        }
    }
    SetCategoryGroupMaker(nullptr);
}

TEST_F(PoiDatabaseLevelsTest, TheTravelAgentListKeepsTheCategoriesTheDetailsName)
{
    InstallPoiCategoryGroupMaker();
    fakeengine::FakePlaceDatabases databases;
    databases.AddDatabase("/maps/east.img", 3, {{"East"}});
    databases.AddDatabase("/maps/agent.img", 3, {{"Agent"}});
    SetPlaceDatabases(&databases);
    engine.catalogues[databases.GetAt(0)] = {{{"Hotels", {}}}, {}};
    engine.catalogues[databases.GetAt(1)] = {{{"Hotels", {}}, {"Cruises", {}}, {"Car hire", {}}}, {"City tours"}};
    details->travelAgentRegionText = "agent.img";
    struct Case {
        const char* label;
        int32_t flags;
        QStringList named;
        QStringList rows;
    };
    const Case cases[] = {
        {"the named categories", SearchContext::kTravelAgent, {"Cruises", "Hotels", "Spa"}, {"Cruises", "Hotels"}},
        {"none named: all of them", SearchContext::kTravelAgent, {}, {"Car hire", "City tours", "Cruises", "Hotels"}},
        {"not offered", 0, {"Cruises"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g_livePlaces = 0;
        details->flags = c.flags;
        details->categoryIdentifiers = c.named;
        const CListQuery_Ptr list = MakeTravelAgentList(details);
        if (c.rows.isEmpty()) {
            EXPECT_FALSE(list);
            continue;
        }
        auto* groups = dynamic_cast<CCategoryGroupList*>(list.data());
        ASSERT_NE(groups, nullptr);
        EXPECT_EQ(RowNames(*groups->GetItemView(true)), c.rows);
        // Only the travel-agent database's places, and only those the rows keep, are left.
        EXPECT_EQ(g_livePlaces.load(), c.rows.size());
        EXPECT_EQ(groups->OwnedPlaceCount(), c.rows.size());
        QStringList sources;
        for (int row = 0; row < groups->GetCount(); ++row) {
            QStringList names;
            groups->GetItemSources(names, row);
            sources << names;
        }
        sources.removeDuplicates();
        EXPECT_EQ(sources, QStringList{"agent.img"});
    }
    SetPlaceDatabases(nullptr);
}

}  // namespace
