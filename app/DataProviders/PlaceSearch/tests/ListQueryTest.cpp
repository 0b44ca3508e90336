// The list query base: its defaults, the live-query registration, the synchronous search with
// its name pass and distance fallback, the cached and filtered item view, the subtitle, the
// bounding box and the query group list.
#include "CListQuery.h"

#include "ListQueryFakes.h"
#include "ProductConfig.h"
#include "QueryTestSupport.h"
#include "SearchLocation.h"

#include <gtest/gtest.h>

using namespace ns_PlaceSearch;
using placesearchtest::CountingMapObject;
using placesearchtest::Recorder;
using placesearchtest::ScriptedListQuery;

namespace {

class ListQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        context = SearchContext_Ptr::create();
    }
    void TearDown() override { SetDbHandleSource({}); }

    QueryParams Params(const QString& filter = QString()) const
    {
        QueryParams params = CreateQueryParams(context);
        params.filterText = filter;
        return params;
    }

    SearchContext_Ptr context;
};

TEST_F(ListQueryTest, ANewQueryAnswersTheDefaults)
{
    const QueryParams params = CreateQueryParams(context);
    EXPECT_TRUE(params.filterText.isEmpty());
    EXPECT_EQ(params.sortMode, 2);
    EXPECT_EQ(params.context, context);

    ScriptedListQuery query(params);
    EXPECT_EQ(query.GetCurrentIndex(), -1);
    EXPECT_EQ(query.GetKind(), 0);
    QString title;
    query.GetTitle(title);
    EXPECT_EQ(title, "Points of interest");
    EXPECT_TRUE(query.IsListDirty());
    EXPECT_EQ(query.GetParamsSortMode(), 2);
    EXPECT_TRUE(query.RootTitle().isEmpty());
    EXPECT_TRUE(query.SecondText().isEmpty());

    // What the base answers for every query.
    ISearchableMapObject_Ptr object(new CountingMapObject("x", 1.0, 2.0));
    query.GetMapObject(object, 0);
    EXPECT_TRUE(object.isNull());
    EXPECT_EQ(query.CListQuery::GetQueryGroup(), nullptr);
    EXPECT_EQ(query.CListQuery::GetSearchMethodInterface(), nullptr);
    EXPECT_EQ(query.CListQuery::HasSearchMethod(), 0);
    EXPECT_EQ(query.LookUpText("Oak"), nullptr);
    EXPECT_EQ(query.GetRootQuery(), &query);
    QList<CListQuery*> leaves;
    query.GetLeafQueries(leaves);
    EXPECT_EQ(leaves, QList<CListQuery*>{&query});

    query.SetCurrentIndex(4);
    query.SetKind(3);
    EXPECT_EQ(query.GetCurrentIndex(), 4);
    EXPECT_EQ(query.GetKind(), 3);
}

TEST_F(ListQueryTest, TheLastOfTwoQueriesEmptiesTheSelectionCache)
{
    static int token = 0;
    CMapHandle* handle = reinterpret_cast<CMapHandle*>(&token);
    SetDbHandleSource([&] { return handle; });
    auto first = std::make_unique<ScriptedListQuery>(Params());
    auto second = std::make_unique<ScriptedListQuery>(Params());
    EXPECT_EQ(LiveQueryCount(), 2);
    ASSERT_FALSE(GetDestinationSelection({}).isNull());
    EXPECT_EQ(CachedSelectionCount(), 1);

    first.reset();
    EXPECT_EQ(LiveQueryCount(), 1);
    EXPECT_EQ(CachedSelectionCount(), 1);
    second.reset();
    EXPECT_EQ(LiveQueryCount(), 0);
    EXPECT_EQ(CachedSelectionCount(), 0);
}

// Execute's passes, one case per path: what each DoSearch saw, what was cleared, what the
// screen heard, and the method afterwards.
TEST_F(ListQueryTest, ExecuteSearchesByNameThenFallsBackToDistance)
{
    struct Case {
        const char* name;
        QString filter;
        int method;
        QList<int> script;
        int abortInPass;
        QList<int> methodsSeen;
        QList<int> limitsSeen;
        QList<bool> blockedSeen;
        QList<int> sortSeen;
        QList<int> clears;
        QStringList heard;
        int items;
    };
    const Case cases[] = {
        {"an empty filter: one distance search", "", 2, {3}, 0, {1}, {50}, {false}, {2}, {0}, {"done"}, 3},
        {"found below the limit: the names stand", "Oak", 2, {12}, 0, {0}, {200}, {true}, {0}, {0},
         {"changed 40000", "done"}, 12},
        {"the limit reached: a distance search follows", "Oak", 2, {200, 7}, 0, {0, 1}, {200, 50}, {true, false},
         {0, 2}, {0, 0}, {"done"}, 7},
        {"nothing found: a distance search follows", "Oak", 2, {0, 5}, 0, {0, 1}, {200, 50}, {true, false}, {0, 2},
         {0, 0}, {"done"}, 5},
        {"aborted: the names stand, nothing done", "Oak", 2, {0}, 1, {0}, {200}, {true}, {0}, {0},
         {"changed 40000"}, 0},
        {"a plain distance search", "Oak", 1, {4}, 0, {1}, {50}, {false}, {2}, {0}, {"done"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context->resultLimit = 50;
        ScriptedListQuery query(Params(c.filter));
        query.method.method = c.method;
        query.script = c.script;
        query.abortInPass = c.abortInPass;
        Recorder recorder;
        query.ConnectListChanged(&recorder, SLOT(OnChanged(double)), Qt::DirectConnection);
        query.ConnectQueryDone(&recorder, SLOT(OnDone()), Qt::DirectConnection);
        IItemList_Ptr view;
        query.GetItems(view, true);
        ASSERT_FALSE(query.IsListDirty());

        EXPECT_EQ(query.Run(CQuery::kCallerThread, 0), 1);

        QList<int> methods;
        QList<int> limits;
        QList<bool> blocked;
        QList<int> sorts;
        for (const placesearchtest::SearchPass& pass : query.passes) {
            methods << pass.method;
            limits << pass.resultLimit;
            blocked << pass.eventsBlocked;
            sorts << pass.sortMode;
        }
        EXPECT_EQ(methods, c.methodsSeen);
        EXPECT_EQ(limits, c.limitsSeen);
        EXPECT_EQ(blocked, c.blockedSeen);
        EXPECT_EQ(sorts, c.sortSeen);
        EXPECT_EQ(query.clears, c.clears);
        EXPECT_EQ(recorder.seen, c.heard);
        EXPECT_EQ(query.GetCount(), c.items);
        EXPECT_EQ(query.afterSearches, c.heard.contains("done") ? 1 : 0);
        EXPECT_EQ(query.GetSearchMethod(), c.method);
        EXPECT_EQ(context->resultLimit, 50);
        EXPECT_FALSE(query.EventsManager()->signalsBlocked());
        EXPECT_TRUE(query.IsListDirty());
    }
}

TEST_F(ListQueryTest, TheNamePassLeavesACallersBlockingAsItWas)
{
    ScriptedListQuery query(Params("Oak"));
    query.script = {3};
    Recorder recorder;
    query.ConnectListChanged(&recorder, SLOT(OnChanged(double)), Qt::DirectConnection);
    query.BlockEvents(true);
    query.Execute(CQuery::kCallerThread);
    EXPECT_TRUE(query.EventsManager()->signalsBlocked());
    EXPECT_TRUE(recorder.seen.isEmpty());
}

TEST_F(ListQueryTest, ExecuteSearchesOnceWithoutAMethodAndReportsNothingOnFailure)
{
    struct Case {
        const char* name;
        int objectList;
        bool withMethod;
        int result;
        QStringList heard;
    };
    const Case cases[] = {
        {"a list of categories", 0, true, 1, {"done"}},
        {"no search method", 1, false, 1, {"done"}},
        {"a failed search", 1, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedListQuery query(Params("Oak"));
        query.objectList = c.objectList;
        query.withMethod = c.withMethod;
        query.searchResult = c.result;
        query.script = {3};
        Recorder recorder;
        query.ConnectQueryDone(&recorder, SLOT(OnDone()), Qt::DirectConnection);
        EXPECT_EQ(query.Execute(CQuery::kCallerThread), c.result);
        ASSERT_EQ(query.passes.size(), 1);
        EXPECT_EQ(query.passes[0].method, 2);  // untouched
        EXPECT_EQ(query.passes[0].resultLimit, SearchContext::kDefaultResultLimit);
        EXPECT_EQ(recorder.seen, c.heard);
    }
}

TEST_F(ListQueryTest, SearchMethodIsSetOnlyThroughTheSideInterfaceAfterAReset)
{
    ScriptedListQuery query(Params());
    query.method.method = 1;
    EXPECT_EQ(query.GetSearchMethod(), 1);
    query.SetSearchMethod(0);
    EXPECT_EQ(query.GetSearchMethod(), 0);
    EXPECT_EQ(query.clears, QList<int>{1});

    query.withMethod = false;
    query.SetSearchMethod(2);
    EXPECT_EQ(query.GetSearchMethod(), 0);
    EXPECT_EQ(query.method.method, 0);
    EXPECT_EQ(query.clears, QList<int>{1});
}

TEST_F(ListQueryTest, SubtitleJoinsTheRootMethodAndTheFilter)
{
    struct Case {
        bool withMethod;
        int method;
        QString filter;
        QString subtitle;
    };
    const Case cases[] = {
        {true, 0, "", "Alphabetical search"},
        {true, 1, "Oak", "Distance search | filter: \"Oak\""},
        {true, 2, "Oak", "filter: \"Oak\""},
        {false, 0, "", ""},
        {false, 0, "Oak", "filter: \"Oak\""},
    };
    for (const Case& c : cases) {
        ScriptedListQuery query(Params(c.filter));
        query.withMethod = c.withMethod;
        query.method.method = c.method;
        QString subtitle;
        query.GetSubtitle(subtitle);
        EXPECT_EQ(subtitle, c.subtitle);
        QString filter;
        query.GetFilterText(filter);
        EXPECT_EQ(filter, c.filter);
    }
}

TEST_F(ListQueryTest, ItemsAreCachedUntilARefreshOfADirtyList)
{
    ScriptedListQuery query(Params());
    query.script = {2};
    query.Run(CQuery::kCallerThread, 0);

    IItemList_Ptr first;
    query.GetItems(first, false);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->GetCount(), 2);
    EXPECT_FALSE(query.IsListDirty());
    IItemList_Ptr again;
    query.GetItems(again, true);
    EXPECT_EQ(again, first);  // not dirty: the cached view
    EXPECT_EQ(query.views, 1);

    query.SetListDirty();
    query.GetItems(again, false);
    EXPECT_EQ(again, first);  // dirty, but no refresh asked
    query.GetItems(again, true);
    EXPECT_NE(again, first);
    EXPECT_EQ(query.views, 2);

    query.ResetListState();
    EXPECT_TRUE(query.IsListDirty());
    query.GetItems(again, false);  // none cached: made whatever is asked
    EXPECT_EQ(query.views, 3);
}

TEST_F(ListQueryTest, AFilteredViewListsTheNamedItemsFirstAndMapsTheirSources)
{
    context->travelAgentRegionText = "travel.gmp";
    ScriptedListQuery query(Params());
    for (const char* name : {"Elm", "Oak", "Bay", "Elm"})
        query.items << ISearchableObject_Ptr(new placesearchtest::PlainObject(name));
    query.sources[2] = QStringList{"travel.gmp"};
    query.SetItemSourceFilter({"Bay", "Elm"});

    IItemList_Ptr view;
    query.GetItems(view, true);
    QStringList names;
    for (int i = 0; i < view->GetCount(); ++i) {
        ISearchableObject_Ptr item;
        view->GetItem(item, i);
        QString name;
        names << item->GetName(name);
    }
    EXPECT_EQ(names, (QStringList{"Bay", "Elm", "Elm", "Oak"}));
    EXPECT_EQ(query.MapVisibleIndex(0), 2);
    EXPECT_EQ(query.MapVisibleIndex(3), 1);
    EXPECT_EQ(query.MapVisibleIndex(4), -1);
    // Visible 0 is the stored item 2, the one from the travel-agent map.
    EXPECT_EQ(query.IsItemSourceMatch(0, SearchContext::kTravelAgent), 1);
    EXPECT_EQ(query.IsItemSourceMatch(2, SearchContext::kTravelAgent), 0);
    EXPECT_EQ(query.IsItemSourceMatch(2, 0), 1);
    EXPECT_EQ(query.IsItemSourceMatch(9, 0), 1);  // outside: no sources
}

TEST_F(ListQueryTest, ItemSourcesAreClassifiedAgainstTheContextRegions)
{
    context->aaaRegionText = "aaa.gmp";
    context->travelAgentRegionText = "travel.gmp";
    struct Case {
        QStringList sources;
        int code;
    };
    const Case cases[] = {
        {{"a.gmp", "b.gmp", "travel.gmp"}, SearchContext::kTravelAgent},
        {{"AAA.GMP"}, SearchContext::kAAA},
        {{"aaa.gmp", "a.gmp"}, 0},
        {{"aaa.gmp", "travel.gmp"}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sources.join(',').toStdString());
        ScriptedListQuery query(Params());
        query.sources[0] = c.sources;
        EXPECT_EQ(query.IsItemSourceMatch(0, c.code), 1);
    }
}

TEST_F(ListQueryTest, BoundingBoxCoversTheMapObjectsOfTheRange)
{
    ScriptedListQuery query(Params());
    GeoBoundingBox box;
    EXPECT_EQ(query.GetBoundingBox(0, 1, box), 0);  // no view yet

    query.items << ISearchableObject_Ptr(new CountingMapObject("a", 47.0, 8.0))
                << ISearchableObject_Ptr(new placesearchtest::PlainObject("category"))
                << ISearchableObject_Ptr(new CountingMapObject("b", 46.0, 9.5));
    IItemList_Ptr view;
    query.GetItems(view, true);

    ASSERT_EQ(query.GetBoundingBox(0, 3, box), 1);
    EXPECT_DOUBLE_EQ(box.west, 8.0);
    EXPECT_DOUBLE_EQ(box.east, 9.5);
    EXPECT_DOUBLE_EQ(box.north, 47.0);
    EXPECT_DOUBLE_EQ(box.south, 46.0);

    GeoBoundingBox untouched(1.0, 2.0, 3.0, 1.0);
    EXPECT_EQ(query.GetBoundingBox(1, 3, untouched), 0);  // runs past the last item
    EXPECT_EQ(query.GetBoundingBox(-1, 2, untouched), 0);
    EXPECT_DOUBLE_EQ(untouched.west, 1.0);

    ASSERT_EQ(query.GetBoundingBox(1, 1, box), 1);  // no map object among them
    EXPECT_TRUE(box.IsEmpty());
}

TEST_F(ListQueryTest, RegionNamesComeFromTheRegions)
{
    ScriptedListQuery query(Params());
    QStringList names{"stale"};
    query.GetRegionNames(names);
    EXPECT_TRUE(names.isEmpty());
    query.regions = RegionNames_Ptr(new QStringList{"Europe", "Alps"});
    query.GetRegionNames(names);
    EXPECT_EQ(names, (QStringList{"Europe", "Alps"}));
}

TEST_F(ListQueryTest, AGroupListHoldsItsChildrenAndTheirLeaves)
{
    QueryParams params = Params("Oak");
    params.sortMode = 1;
    const CListQuery_Ptr fallback = CreateFallbackQuery(params);
    auto* group = dynamic_cast<CQueryGroupList*>(fallback.data());
    ASSERT_NE(group, nullptr);
    QString title{"stale"};
    group->GetTitle(title);
    EXPECT_TRUE(title.isEmpty());
    EXPECT_EQ(group->ChildCount(), 0);
    EXPECT_EQ(group->GetParamsSortMode(), 1);
    QString filter;
    group->GetFilterText(filter);
    EXPECT_EQ(filter, "Oak");

    auto first = QSharedPointer<ScriptedListQuery>::create(params, "first");
    auto inner = QSharedPointer<CQueryGroupList>::create(params, "inner");
    auto second = QSharedPointer<ScriptedListQuery>::create(params, "second");
    first->items << ISearchableObject_Ptr(new placesearchtest::PlainObject("x"));
    second->items << first->items << first->items;
    inner->AddQuery(second);
    group->AddQuery(first);
    group->AddQuery(inner);
    group->AddQuery(IQuery_Ptr());
    EXPECT_EQ(group->ChildCount(), 2);
    EXPECT_EQ(group->GetTotalCount(), 3);
    QList<CListQuery*> leaves;
    group->GetLeafQueries(leaves);
    EXPECT_EQ(leaves, (QList<CListQuery*>{first.data(), second.data()}));
    inner->GetTitle(title);
    EXPECT_EQ(title, "inner");
}

}  // namespace
