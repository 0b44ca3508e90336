// The views the screens read results through: the pinned-name order, the view kept until a
// refresh of a changed list, the refreshable rows and their cache of 16, the bounding box of a
// range of rows, the names of the sources, the source-match code and the name comparator.
#include "ObjectListViews.h"

#include "PlaceListFakes.h"
#include "PlaceSearchFakes.h"
#include "ProductConfig.h"
#include "RowNames.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ns_PlaceSearch;
using placesearchtest::RowNames;
using placesearchtest::CountingMapObject;
using placesearchtest::FakeDatabase;
using placesearchtest::FakeRegion;
using placesearchtest::PlainObject;
using placesearchtest::ScriptedPlaceList;

namespace {

// An accessor over named items that counts how often each row is asked.
class CountingAccessor : public IItemList {
public:
    explicit CountingAccessor(const QStringList& names)
    {
        for (const QString& name : names)
            items << ISearchableObject_Ptr(new PlainObject(name));
    }
    int GetCount() override { return static_cast<int>(items.size()); }
    void GetItem(ISearchableObject_Ptr& out, int index) override
    {
        ++asked[index];
        out = index >= 0 && index < items.size() ? items[index] : ISearchableObject_Ptr();
    }
    QList<ISearchableObject_Ptr> items;
    QMap<int, int> asked;
};

class ObjectListViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        context = SearchContext_Ptr::create();
    }

    SSourceQueryParams Params(const SPlaceSource& source = {}) const
    {
        return SSourceQueryParams{CreateQueryParams(context), source};
    }

    SearchContext_Ptr context;
};

TEST_F(ObjectListViewsTest, PinnedNamesComeFirstInTheirOrderThenTheRestInInnerOrder)
{
    struct Case {
        const char* what;
        QStringList pinned;
        QStringList inner;
        QStringList expected;
    };
    const Case cases[] = {
        {"two pinned names, Elm twice", {"Bay", "Elm"}, {"Elm", "Oak", "Bay", "Elm"}, {"Bay", "Elm", "Elm", "Oak"}},
        {"pinned order, not name order", {"Oak", "Bay"}, {"Bay", "Elm", "Oak"}, {"Oak", "Bay", "Elm"}},
        {"a pinned name no item has", {"Ash"}, {"Elm", "Bay"}, {"Elm", "Bay"}},
        {"nothing pinned", {}, {"Elm", "Bay"}, {"Elm", "Bay"}},
        {"an empty inner view", {"Bay"}, {}, {}},
        {"a name pinned twice keeps its first place", {"Bay", "Elm", "Bay"}, {"Elm", "Bay"}, {"Bay", "Elm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto inner = QSharedPointer<CountingAccessor>::create(c.inner);
        CPinnedOrderView view(inner, c.pinned);
        EXPECT_EQ(view.GetCount(), c.inner.size());
        EXPECT_EQ(RowNames(view), c.expected);
        ISearchableObject_Ptr outside;
        view.GetItem(outside, static_cast<int>(c.inner.size()));
        EXPECT_TRUE(outside.isNull());
    }
}

TEST_F(ObjectListViewsTest, AChangedListIsReorderedOnlyWhenItsViewIsRebuilt)
{
    ScriptedPlaceList list(Params());
    for (const char* name : {"Elm", "Oak", "Bay", "Elm"})
        list.items << ISearchableObject_Ptr(new PlainObject(name));

    IItemList_Ptr plain;
    list.GetItems(plain, true);
    ASSERT_TRUE(plain);
    EXPECT_EQ(RowNames(*plain), (QStringList{"Elm", "Oak", "Bay", "Elm"}));
    EXPECT_TRUE(plain.dynamicCast<CObjectList>()) << "without pinned names the created view itself";

    list.SetItemSourceFilter({"Bay", "Elm"});
    list.SetListDirty();
    IItemList_Ptr kept;
    list.GetItems(kept, false);
    EXPECT_EQ(kept, plain);
    EXPECT_EQ(list.views, 1);

    IItemList_Ptr rebuilt;
    list.GetItems(rebuilt, true);
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, plain);
    EXPECT_EQ(RowNames(*rebuilt), (QStringList{"Bay", "Elm", "Elm", "Oak"}));
    EXPECT_EQ(list.MapVisibleIndex(0), 2);

    // Not changed since: a refresh keeps the view.
    IItemList_Ptr again;
    list.GetItems(again, true);
    EXPECT_EQ(again, rebuilt);
}

TEST_F(ObjectListViewsTest, RefreshableRowsKeepTheirItemUntilDroppedAndTheCacheHoldsSixteen)
{
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("item %1").arg(i);
    auto accessor = QSharedPointer<CountingAccessor>::create(names);
    CRefreshableListView_Ptr view = CreateRefreshableView(accessor);

    ISearchableObject_Ptr item;
    view->GetItem(item, 3);
    view->GetItem(item, 3);
    EXPECT_EQ(accessor->asked.value(3), 1) << "a cached row keeps its item";

    // Dropping one row reloads that row only.
    view->GetItem(item, 4);
    InvalidateRows(view, 3);
    EXPECT_FALSE(view->IsRowLoaded(3));
    EXPECT_TRUE(view->IsRowLoaded(4));
    view->GetItem(item, 3);
    view->GetItem(item, 4);
    EXPECT_EQ(accessor->asked.value(3), 2);
    EXPECT_EQ(accessor->asked.value(4), 1);

    // Every row: both reload; a row never cached is untouched.
    InvalidateRows(view, -1);
    view->GetItem(item, 3);
    view->GetItem(item, 4);
    EXPECT_EQ(accessor->asked.value(3), 3);
    EXPECT_EQ(accessor->asked.value(4), 2);
    EXPECT_EQ(accessor->asked.value(5), 0);

    // 16 rows at most: after 16 further rows the first one is built again.
    for (int i = 0; i < 20; ++i)
        view->GetItem(item, i);
    EXPECT_EQ(view->CachedRowCount(), kViewRowCacheCapacity);
    const int before = accessor->asked.value(0);
    view->GetItem(item, 0);
    EXPECT_EQ(accessor->asked.value(0), before + 1);

    // Outside the view: nothing, and no row.
    view->GetItem(item, 20);
    EXPECT_TRUE(item.isNull());
    view->GetItem(item, -1);
    EXPECT_TRUE(item.isNull());

    InvalidateRows(CRefreshableListView_Ptr(), -1);   // without a view, nothing happens
}

TEST_F(ObjectListViewsTest, APlainViewKeepsSixteenRowsOverItsAccessor)
{
    QStringList names;
    for (int i = 0; i < 17; ++i)
        names << QStringLiteral("item %1").arg(i);
    auto accessor = QSharedPointer<CountingAccessor>::create(names);
    IItemList_Ptr view = CreatePlainView(accessor);
    ASSERT_EQ(view->GetCount(), 17);
    ISearchableObject_Ptr item;
    for (int i = 0; i < 17; ++i)
        view->GetItem(item, i);
    view->GetItem(item, 16);
    EXPECT_EQ(accessor->asked.value(16), 1);
    view->GetItem(item, 0);
    EXPECT_EQ(accessor->asked.value(0), 2) << "row 0 was the seventeenth, evicted";
}

TEST_F(ObjectListViewsTest, RefreshingItemsAnnouncesOnlyAListWithRows)
{
    ScriptedPlaceList list(Params());
    QSignalSpy updated(list.GetEventsManager(), &CQuery_EventsMngrImpl::ListItemsUpdated);

    EXPECT_EQ(RefreshViewItems(CRefreshableListView_Ptr(), list), 0);
    auto empty = QSharedPointer<CountingAccessor>::create(QStringList());
    EXPECT_EQ(RefreshViewItems(CreateRefreshableView(empty), list), 0);
    EXPECT_EQ(updated.count(), 0);

    auto accessor = QSharedPointer<CountingAccessor>::create(QStringList{"Bay", "Elm"});
    CRefreshableListView_Ptr view = CreateRefreshableView(accessor);
    ISearchableObject_Ptr item;
    view->GetItem(item, 1);
    EXPECT_EQ(RefreshViewItems(view, list), 2);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_FALSE(view->IsRowLoaded(1));
    view->GetItem(item, 1);
    EXPECT_EQ(accessor->asked.value(1), 2);
}

TEST_F(ObjectListViewsTest, TheBoundingBoxCoversTheMapObjectsOfAWholeRangeOnly)
{
    ScriptedPlaceList list(Params());
    GeoBoundingBox box(1.0, 2.0, 3.0, 4.0);
    EXPECT_FALSE(list.GetBoundingBox(0, 1, box)) << "no view built yet";

    IItemList_Ptr view;
    list.GetItems(view, true);
    EXPECT_FALSE(list.GetBoundingBox(0, 0, box)) << "a view without rows";

    list.items = {ISearchableObject_Ptr(new PlainObject("Ash")), ISearchableObject_Ptr(new PlainObject("Oak"))};
    list.SetListDirty();
    list.GetItems(view, true);
    ASSERT_TRUE(list.GetBoundingBox(0, 2, box)) << "no map object: the empty box";
    EXPECT_TRUE(box.IsEmpty());

    list.items = {ISearchableObject_Ptr(new CountingMapObject("Bay", 45.0, 7.0)),
                  ISearchableObject_Ptr(new PlainObject("Ash")),
                  ISearchableObject_Ptr(new CountingMapObject("Elm", 46.0, 6.0))};
    list.SetListDirty();
    list.GetItems(view, true);
    ASSERT_TRUE(list.GetBoundingBox(0, 3, box));
    EXPECT_DOUBLE_EQ(box.west, 6.0);
    EXPECT_DOUBLE_EQ(box.east, 7.0);
    EXPECT_DOUBLE_EQ(box.north, 46.0);
    EXPECT_DOUBLE_EQ(box.south, 45.0);

    const GeoBoundingBox kept = box;
    EXPECT_FALSE(list.GetBoundingBox(1, 3, box)) << "runs past the last row";
    EXPECT_FALSE(list.GetBoundingBox(-1, 2, box)) << "starts before the first row";
    EXPECT_DOUBLE_EQ(box.west, kept.west) << "a refused range leaves the box alone";
}

TEST_F(ObjectListViewsTest, SourcesAreNamedByRegionElseByTheirDatabaseFile)
{
    FakeDatabase unixPath("/maps/poi/Europe.gpi");
    FakeDatabase devicePath("\\HDD\\Maps\\Alps.gpi");
    FakeDatabase mixed("\\HDD/maps\\Lakes.gpi");
    FakeDatabase bare("Plain.gpi");
    FakeRegion tyrol("Tyrol");

    auto sources = SPlaceSources_Ptr::create(SPlaceSources{
        {&unixPath, nullptr}, {&devicePath, &tyrol}, {&mixed, nullptr}, {&bare, nullptr}, {nullptr, nullptr}});
    EXPECT_EQ(GetCategoryNames(sources), (QStringList{"Europe.gpi", "Tyrol", "Lakes.gpi", "Plain.gpi", ""}));
    EXPECT_EQ(GetCategoryFileNames(sources),
              (QStringList{"Europe.gpi", "Alps.gpi", "Lakes.gpi", "Plain.gpi", ""}));
    EXPECT_TRUE(GetCategoryNames(SPlaceSources_Ptr()).isEmpty());
    EXPECT_TRUE(GetCategoryFileNames(SPlaceSources_Ptr()).isEmpty());

    // A place list names its one source so.
    ScriptedPlaceList regional(Params({&devicePath, &tyrol}));
    QStringList out;
    regional.GetItemSources(out, 7);
    EXPECT_EQ(out, QStringList{"Alps.gpi"});
    regional.GetRegionNames(out);
    EXPECT_EQ(out, QStringList{"Tyrol"});
    ScriptedPlaceList whole(Params({&unixPath, nullptr}));
    whole.GetRegionNames(out);
    EXPECT_EQ(out, QStringList{"Europe.gpi"});
    EXPECT_EQ(whole.GetSourceQueryParams().source, (SPlaceSource{&unixPath, nullptr}));
    EXPECT_EQ(whole.GetSourceQueryParams().params.context, context);
}

TEST_F(ObjectListViewsTest, TheSourceMatchCodeClassifiesTheFileNames)
{
    context->aaaRegionText = "AAA.gpi";
    context->travelAgentRegionText = "Agent.gpi";
    context->code4000000RegionText = "Extra.gpi";
    FakeDatabase aaa("\\HDD\\AAA.gpi");
    FakeDatabase agent("/maps/Agent.gpi");
    FakeDatabase extra("Extra.gpi");
    FakeDatabase plain("/maps/Plain.gpi");
    FakeDatabase other("/maps/Other.gpi");

    struct Case {
        const char* what;
        SPlaceSources sources;
        int32_t expected;
    };
    const Case cases[] = {
        {"the AAA file alone", {{&aaa, nullptr}}, SearchContext::kAAA},
        {"the travel agent among others", {{&plain, nullptr}, {&agent, nullptr}, {&other, nullptr}},
         SearchContext::kTravelAgent},
        {"the further special file alone", {{&extra, nullptr}}, SearchContext::kCode4000000},
        {"AAA with an ordinary file", {{&aaa, nullptr}, {&plain, nullptr}}, 0},
        {"two special kinds", {{&aaa, nullptr}, {&agent, nullptr}}, 0},
        {"ordinary files", {{&plain, nullptr}}, 0},
        {"no source", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SourceMatchCode(SPlaceSources_Ptr::create(c.sources), *context), c.expected);
    }

    ScriptedPlaceList list(Params({&aaa, nullptr}));
    EXPECT_EQ(list.SourceMatch(), 0);
    list.UpdateSourceMatch();
    EXPECT_EQ(list.SourceMatch(), SearchContext::kAAA);

    // Unset source names match no file, not even one without a name.
    SearchContext unset;
    FakeDatabase unnamed("");
    EXPECT_EQ(SourceMatchCode(SPlaceSources_Ptr::create(SPlaceSources{{&unnamed, nullptr}}), unset), 0);
}

TEST_F(ObjectListViewsTest, ItemsCompareByNameThroughTheSortingTable)
{
    CountingAccessor view({"Bay", "Elm", "Bay"});
    EXPECT_TRUE(ItemNameLess(view, 0, 1));
    EXPECT_FALSE(ItemNameLess(view, 1, 0));
    EXPECT_FALSE(ItemNameLess(view, 0, 2)) << "equal names";
    EXPECT_TRUE(ItemNameLess(view, 5, 0)) << "a row outside the view has an empty name";
}

}  // namespace
