// Composite and joined lists: one report after the children's search (a failure is reported as
// a failure, an abort from outside as an abort), flattening of added composites and decorated
// levels, the forwarded operations, the shared sources, the joined rows in name order with the
// child behind each row, and the list of all places.
#include "CompositeLists.h"

#include "CQuery_EventsMngrImpl.h"
#include "ItemLists.h"
#include "PlaceListFakes.h"
#include "PlaceSearchFakes.h"
#include "ProductConfig.h"
#include "RowNames.h"
#include "UnionPlaceList.h"
#include "DecoratedLevel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace ns_PlaceSearch;
using placesearchtest::FakeDatabase;
using placesearchtest::PlainObject;
using placesearchtest::RowNames;

namespace {

// A child level whose search answers as scripted and whose rows are plain named objects.
class FakeLevel : public CListQuery, public ILevelSources {
public:
    FakeLevel(const QueryParams& params, QString tag, QStringList names = {})
        : CListQuery(params), tag(std::move(tag)), names(std::move(names))
    {
    }
    ~FakeLevel() override { WaitForWorker(); }

    int IsObjectList() override { return 0; }
    int IsItemMapObject(int) override { return 0; }
    int GetCount() override { return static_cast<int>(names.size()); }
    int GetTotalCount() override { return total; }
    void GetItemSources(QStringList& out, int index) override
    {
        sourceQueries.append(index);
        out = {tag + QStringLiteral(".db")};
    }
    void SetFilterText(const QString& text) override { filter = text; }
    void GetCountText(QString& out) override { out = QString::number(GetCount()); }
    void GetInfoText(QString& out) override { out.clear(); }
    void RequestAbort() override { ++abortRequests; }
    int IsAbortRequested() override { return abortRequests > 0 ? 1 : 0; }
    void ClearAbortRequest() override { abortRequests = 0; }
    int DoSearch() override
    {
        ++searches;
        if (duringSearch)
            duringSearch();
        if (announceChange)
            emit GetEventsManager()->ListChanged(3.0);
        if (reportFailure)
            emit GetEventsManager()->QueryFailed();
        return result;
    }
    void AfterSearch() override { ++commits; }
    void ClearResults(int full) override { clears.append(full); }
    IItemList_Ptr GetItemView(bool refresh) override { return BuildItems(refresh); }
    IItemList_Ptr BuildItems(bool) override
    {
        auto list = QSharedPointer<CObjectList>::create();
        for (const QString& name : names)
            list->Append(ISearchableObject_Ptr(new PlainObject(name)));
        return list;
    }
    QList<IQuery_Ptr> CreateChildQueries(int index) override
    {
        opened.append(index);
        return {IQuery_Ptr(new FakeLevel(Params(), tag + QStringLiteral("/") + names.value(index)))};
    }
    RegionNames_Ptr GetRegions() override { return {}; }
    SPlaceSources_Ptr GetCategories() override { return SPlaceSources_Ptr::create(sources); }

    QString tag;
    QStringList names;
    SPlaceSources sources;
    int total = 0;
    int result = 1;
    bool announceChange = false;
    bool reportFailure = false;
    std::function<void()> duringSearch;
    int searches = 0;
    int abortRequests = 0;
    int commits = 0;
    QList<int> clears;
    QList<int> sourceQueries;
    QList<int> opened;
    QString filter;
};
using FakeLevel_Ptr = QSharedPointer<FakeLevel>;

// An index level whose list of all places is a new level tagged after it.
class FakeIndexLevel : public FakeLevel, public IListFactory {
public:
    using FakeLevel::FakeLevel;
    CListQuery* GetOwner() override { return this; }
    CListQuery_Ptr CreateList() override
    {
        return CListQuery_Ptr(new FakeLevel(Params(), QStringLiteral("all of ") + tag));
    }
};

QStringList TagsOf(const std::vector<CListQuery_Ptr>& levels)
{
    QStringList tags;
    for (const CListQuery_Ptr& level : levels) {
        auto* fake = dynamic_cast<FakeLevel*>(level.data());
        tags.append(fake != nullptr ? fake->tag : QStringLiteral("?"));
    }
    return tags;
}

class CompositeListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        context = SearchContext_Ptr::create();
    }

    FakeLevel_Ptr Level(const QString& tag, QStringList names = {})
    {
        return FakeLevel_Ptr::create(CreateQueryParams(context), tag, std::move(names));
    }
    CJoinedList_Ptr Joined(const std::vector<CListQuery_Ptr>& children, const QString& title = QString())
    {
        auto joined = CJoinedList_Ptr::create(CreateQueryParams(context), title);
        AddChildren(*joined, children);
        return joined;
    }

    SearchContext_Ptr context;
};

struct SearchCase {
    const char* name;
    int firstResult;
    bool firstReportsFailure;
    bool abortFromOutside;
    bool secondSearched;
    int failedReports;
    int abortedReports;
    int result;
};

TEST_F(CompositeListsTest, ASearchReportsAFailureAsAFailureAndOnlyAnOutsideAbortAsAnAbort)
{
    const SearchCase cases[] = {
        {"both succeed", 1, false, false, true, 0, 0, 1},
        {"the first answers false", 0, false, false, false, 1, 0, 0},
        {"the first reports a failure", 1, true, false, false, 1, 0, 0},
        {"the first reports and answers false", 0, true, false, false, 1, 0, 0},
        {"aborted from outside", 1, false, true, false, 0, 1, 1},
        {"aborted from outside and failed", 0, true, true, false, 0, 1, 0},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLevel_Ptr first = Level("first");
        FakeLevel_Ptr second = Level("second");
        CJoinedList_Ptr composite = Joined({first, second});
        composite->ConnectQueryFailed(nullptr, nullptr, 0);
        first->result = c.firstResult;
        first->reportFailure = c.firstReportsFailure;
        if (c.abortFromOutside)
            first->duringSearch = [&composite] { composite->RequestAbort(); };
        QSignalSpy failed(composite->GetEventsManager(), &CQuery_EventsMngrImpl::QueryFailed);
        QSignalSpy aborted(composite->GetEventsManager(), &CQuery_EventsMngrImpl::QueryAborted);
        QSignalSpy done(composite->GetEventsManager(), &CQuery_EventsMngrImpl::QueryDone);

        EXPECT_EQ(composite->DoSearch(), c.result);

        EXPECT_EQ(first->searches, 1);
        EXPECT_EQ(second->searches, c.secondSearched ? 1 : 0);
        EXPECT_EQ(failed.count(), c.failedReports);
        EXPECT_EQ(aborted.count(), c.abortedReports);
        EXPECT_EQ(composite->IsAbortRequested(), c.abortFromOutside ? 1 : 0) << "a failure is no abort";
        if (c.firstReportsFailure) {
            EXPECT_GE(second->abortRequests, 1) << "a failure stops the other children";
        }

        // The whole run agrees: done only after a search that neither failed nor was aborted.
        first->duringSearch = nullptr;
        failed.clear();
        aborted.clear();
        if (c.abortFromOutside)
            first->duringSearch = [&composite] { composite->RequestAbort(); };
        composite->Run(CQuery::kCallerThread, 0);
        EXPECT_EQ(done.count(), c.failedReports == 0 && c.abortedReports == 0 ? 1 : 0);
        EXPECT_EQ(failed.count(), c.failedReports);
        EXPECT_EQ(aborted.count(), c.abortedReports);
    }
}

TEST_F(CompositeListsTest, AFailureReportedAfterASearchIsNotReportedByTheNextOne)
{
    FakeLevel_Ptr first = Level("first");
    FakeLevel_Ptr second = Level("second");
    CJoinedList_Ptr composite = Joined({first, second});
    composite->ConnectQueryFailed(nullptr, nullptr, 0);
    QSignalSpy failed(composite->GetEventsManager(), &CQuery_EventsMngrImpl::QueryFailed);

    // A late failure of an earlier search stops the children that are still running.
    emit first->GetEventsManager()->QueryFailed();
    EXPECT_EQ(first->abortRequests, 1);
    EXPECT_EQ(second->abortRequests, 1);
    EXPECT_EQ(composite->IsAbortRequested(), 0);

    EXPECT_EQ(composite->DoSearch(), 1);
    EXPECT_EQ(first->searches, 1);
    EXPECT_EQ(second->searches, 1);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(second->abortRequests, 0) << "the search clears the children's abort first";
}

TEST_F(CompositeListsTest, TheChildrensChangesAreAnnouncedOnceAfterTheSearchUnlessAborted)
{
    struct Case {
        const char* name;
        bool firstChanges;
        bool secondChanges;
        bool abortInSecond;
        int announced;
    };
    const Case cases[] = {
        {"no change", false, false, false, 0},
        {"one change", true, false, false, 1},
        {"both change", true, true, false, 1},
        {"changed, then aborted", true, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLevel_Ptr first = Level("first");
        FakeLevel_Ptr second = Level("second");
        CJoinedList_Ptr composite = Joined({first, second});
        first->announceChange = c.firstChanges;
        second->announceChange = c.secondChanges;
        QSignalSpy changed(composite->GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
        const int before = 0;
        second->duringSearch = [&] {
            EXPECT_EQ(changed.count(), before) << "nothing is announced while the children search";
            if (c.abortInSecond)
                composite->RequestAbort();
        };
        composite->ConnectListChanged(nullptr, nullptr, 0);
        IItemList_Ptr view;
        composite->GetItems(view, false);
        ASSERT_FALSE(composite->IsListDirty());

        composite->DoSearch();
        ASSERT_EQ(changed.count(), c.announced);
        if (c.announced > 0) {
            EXPECT_EQ(changed.at(0).at(0).toDouble(), 0.0) << "the radius of a list without a centre";
            EXPECT_TRUE(composite->IsListDirty());
        }
        changed.clear();
        second->duringSearch = [&] {
            if (c.abortInSecond)
                composite->RequestAbort();
        };
        composite->DoSearch();
        EXPECT_EQ(changed.count(), c.announced) << "once per search";
    }
}

// A composite with a search centre of its own, which its children widen as they search.
class CentredJoinedList : public CJoinedList {
public:
    using CJoinedList::CJoinedList;
    int HasSearchMethod() override { return 1; }
    ISearchMethod* GetSearchMethodInterface() override { return &centre; }
    placesearchtest::FakeCentre centre;
};

TEST_F(CompositeListsTest, AChangeIsAnnouncedWithTheRadiusTheChildrenReached)
{
    FakeLevel_Ptr a = Level("A");
    auto composite = QSharedPointer<CentredJoinedList>::create(CreateQueryParams(context), QString());
    AddChild(*composite, a);
    composite->centre.reached = 5.0;
    a->announceChange = true;
    a->duringSearch = [&composite] { composite->centre.reached = 20.0; };
    composite->ConnectListChanged(nullptr, nullptr, 0);
    QSignalSpy changed(composite->GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);

    composite->DoSearch();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDouble(), 20.0);
}

TEST_F(CompositeListsTest, AddedCompositesAndDecoratedLevelsAreFlattenedIntoTheirChildren)
{
    FakeLevel_Ptr a = Level("A");
    FakeLevel_Ptr b = Level("B");
    FakeLevel_Ptr c = Level("C");
    CJoinedList_Ptr inner = Joined({a, b});

    CJoinedList_Ptr outer = Joined({c, inner});
    EXPECT_EQ(TagsOf(outer->Children()), QStringList({"C", "A", "B"}));

    CJoinedList_Ptr copy = Joined({});
    AddChildrenOf(*copy, *outer);
    EXPECT_EQ(TagsOf(copy->Children()), QStringList({"C", "A", "B"}));

    AddChild(*copy, CListQuery_Ptr());
    AddChild(*copy, copy);
    EXPECT_EQ(TagsOf(copy->Children()), QStringList({"C", "A", "B", "C", "A", "B"}))
        << "a null child is ignored and a composite added to itself adds its children once";

    CJoinedList_Ptr pair = CJoinedList_Ptr::create(CreateQueryParams(context), inner, c);
    EXPECT_EQ(TagsOf(pair->Children()), QStringList({"A", "B", "C"}));

    auto decorated = QSharedPointer<CDecoratedLevel>::create(inner);
    auto twice = QSharedPointer<CDecoratedLevel>::create(decorated);
    CJoinedList_Ptr unwrapped = Joined({twice, QSharedPointer<CDecoratedLevel>::create(c)});
    EXPECT_EQ(TagsOf(unwrapped->Children()), QStringList({"A", "B", "C"}));
}

TEST_F(CompositeListsTest, ForwardsItsChildrensCompletedItems)
{
    FakeLevel_Ptr a = Level("A");
    CJoinedList_Ptr composite = Joined({a});
    QSignalSpy completed(composite->GetEventsManager(), &CQuery_EventsMngrImpl::ItemInfoCompleted);
    emit a->GetEventsManager()->ItemInfoCompleted(nullptr);
    EXPECT_EQ(completed.count(), 1);
}

TEST_F(CompositeListsTest, BlockingReachesEveryChildAndItself)
{
    FakeLevel_Ptr a = Level("A");
    FakeLevel_Ptr b = Level("B");
    CJoinedList_Ptr composite = Joined({a, b});
    a->GetEventsManager();
    b->GetEventsManager();

    EXPECT_FALSE(composite->BlockEvents(true)) << "none was blocked before";
    EXPECT_TRUE(a->EventsManager()->signalsBlocked());
    EXPECT_TRUE(b->EventsManager()->signalsBlocked());
    EXPECT_TRUE(composite->GetEventsManager()->signalsBlocked());

    EXPECT_TRUE(composite->BlockEvents(false)) << "all were blocked";
    EXPECT_FALSE(a->EventsManager()->signalsBlocked());
    EXPECT_FALSE(composite->GetEventsManager()->signalsBlocked());

    // Blocked events no longer carry a child's failure into the composite.
    composite->ConnectQueryFailed(nullptr, nullptr, 0);
    composite->BlockEvents(true);
    a->BlockEvents(false);
    emit a->GetEventsManager()->QueryFailed();
    EXPECT_FALSE(composite->IsFailed());
}

TEST_F(CompositeListsTest, TheQueryOperationsReachEveryChild)
{
    FakeLevel_Ptr a = Level("A");
    FakeLevel_Ptr b = Level("B");
    a->total = 3;
    b->total = 4;
    CJoinedList_Ptr composite = Joined({a, b});
    QSignalSpy subtitle(composite->GetEventsManager(), &CQuery_EventsMngrImpl::SubtitleUpdated);

    composite->SetFilterText(QStringLiteral("caf"));
    EXPECT_EQ(a->filter, "caf");
    EXPECT_EQ(b->filter, "caf");
    QString own;
    composite->GetFilterText(own);
    EXPECT_EQ(own, "caf");
    EXPECT_EQ(subtitle.count(), 1);

    EXPECT_EQ(composite->GetTotalCount(), 7);

    composite->AfterSearch();
    EXPECT_EQ(a->commits, 1);
    EXPECT_EQ(b->commits, 1);

    composite->RequestAbort();
    EXPECT_EQ(composite->IsAbortRequested(), 1);
    EXPECT_EQ(a->abortRequests + b->abortRequests, 2);
    composite->ClearAbortRequest();
    EXPECT_EQ(composite->IsAbortRequested(), 0);
    EXPECT_EQ(a->abortRequests + b->abortRequests, 0);

    composite->ConnectQueryFailed(nullptr, nullptr, 0);
    emit b->GetEventsManager()->QueryFailed();
    ASSERT_TRUE(composite->IsFailed());
    composite->ClearResults(0);
    EXPECT_FALSE(composite->IsFailed());
    EXPECT_EQ(a->clears, QList<int>({0}));
    EXPECT_EQ(b->clears, QList<int>({0}));
    composite->ClearResults(1);
    EXPECT_EQ(b->clears, QList<int>({0, 1}));

    QList<CListQuery*> leaves;
    composite->GetLeafQueries(leaves);
    EXPECT_EQ(leaves, QList<CListQuery*>({a.data(), b.data()}));
}

TEST_F(CompositeListsTest, SharedSourcesAreListedOnceAndKeptFromTheFirstCall)
{
    FakeDatabase one("/maps/one.db");
    FakeDatabase two("/maps/two.db");
    FakeDatabase three("/maps/three.db");
    placesearchtest::FakeRegion north("North");
    FakeLevel_Ptr a = Level("A");
    FakeLevel_Ptr b = Level("B");
    a->sources = {{&one, nullptr}, {&two, nullptr}, {&two, &north}};
    b->sources = {{&two, nullptr}, {&three, nullptr}, {&one, nullptr}};
    CJoinedList_Ptr composite = Joined({a, b, Level("none")});

    const SPlaceSources expected = {{&one, nullptr}, {&two, nullptr}, {&two, &north}, {&three, nullptr}};
    SPlaceSources_Ptr first = composite->GetCategories();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, expected);

    FakeLevel_Ptr late = Level("late");
    FakeDatabase four("/maps/four.db");
    late->sources = {{&four, nullptr}};
    AddChild(*composite, late);
    EXPECT_EQ(*composite->GetCategories(), expected);

    // A composite among the children gives its own gathered sources.
    CJoinedList_Ptr outer = Joined({Level("C")});
    outer->AppendChild(composite);
    EXPECT_EQ(*outer->GetCategories(), expected);
}

TEST_F(CompositeListsTest, AJoinedListShowsItsChildrensRowsInNameOrderAndAsksTheChildBehindEach)
{
    FakeLevel_Ptr oak = Level("oakChild", {"Oak", "Ash"});
    FakeLevel_Ptr bay = Level("bayChild", {"Bay"});
    FakeLevel_Ptr elm = Level("elmChild", {"Elm"});
    CJoinedList_Ptr joined = Joined({oak, bay, elm});

    EXPECT_EQ(joined->GetCount(), 0) << "joined only when rebuilt";
    QStringList sources;
    joined->GetItemSources(sources, 0);
    EXPECT_TRUE(sources.isEmpty());

    IItemList_Ptr view;
    joined->GetItems(view, true);
    ASSERT_TRUE(view);
    EXPECT_EQ(RowNames(*view), QStringList({"Ash", "Bay", "Elm", "Oak"}));
    EXPECT_EQ(joined->GetCount(), 4);
    QString count;
    joined->GetCountText(count);
    EXPECT_EQ(count, "4");

    joined->GetItemSources(sources, 1);
    EXPECT_EQ(sources, QStringList({"bayChild.db"}));
    EXPECT_EQ(bay->sourceQueries, QList<int>({0}));
    joined->GetItemSources(sources, 3);
    EXPECT_EQ(sources, QStringList({"oakChild.db"}));
    EXPECT_EQ(oak->sourceQueries, QList<int>({0}));

    QList<IQuery_Ptr> opened = joined->CreateChildQueries(0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(dynamic_cast<FakeLevel*>(opened.front().data())->tag, "oakChild/Ash");
    EXPECT_EQ(oak->opened, QList<int>({1}));

    using Origin = std::pair<int32_t, int32_t>;
    EXPECT_EQ(joined->ItemOrigins(), (std::vector<Origin>{{0, 0}, {0, 1}, {1, 0}, {2, 0}}));

    // Rows beyond the list give empty answers without asking any child.
    for (int row : {-1, 4, 100}) {
        SCOPED_TRACE(row);
        joined->GetItemSources(sources, row);
        EXPECT_TRUE(sources.isEmpty());
        EXPECT_TRUE(joined->CreateChildQueries(row).isEmpty());
    }
    EXPECT_EQ(oak->sourceQueries.size() + bay->sourceQueries.size() + elm->sourceQueries.size(), 2);
    EXPECT_EQ(oak->opened.size() + bay->opened.size() + elm->opened.size(), 1);
}

TEST_F(CompositeListsTest, APinnedNameShowsFirstAndItsRowStillNamesItsChild)
{
    FakeLevel_Ptr oak = Level("oakChild", {"Oak"});
    FakeLevel_Ptr bay = Level("bayChild", {"Bay"});
    FakeLevel_Ptr elm = Level("elmChild", {"Elm"});
    CJoinedList_Ptr joined = Joined({oak, bay, elm});
    joined->SetItemSourceFilter({"Oak"});

    IItemList_Ptr view;
    joined->GetItems(view, true);
    ASSERT_TRUE(view);
    EXPECT_EQ(RowNames(*view), QStringList({"Oak", "Bay", "Elm"}));
    QStringList sources;
    joined->GetItemSources(sources, 0);
    EXPECT_EQ(sources, QStringList({"oakChild.db"}));
    joined->GetItemSources(sources, 2);
    EXPECT_EQ(sources, QStringList({"elmChild.db"}));
}

TEST_F(CompositeListsTest, AJoinTableFollowsItsOrderOnlyWhenItCoversEveryItem)
{
    std::vector<ISearchableObject_Ptr> items = {ISearchableObject_Ptr(new PlainObject("x")),
                                                ISearchableObject_Ptr(new PlainObject("y")),
                                                ISearchableObject_Ptr(new PlainObject("z"))};
    struct Case {
        const char* name;
        std::vector<int32_t> order;
        QStringList rows;
    };
    const Case cases[] = {
        {"no order", {}, {"x", "y", "z"}},
        {"a full order", {2, 0, 1}, {"z", "x", "y"}},
        {"too short an order", {2, 0}, {"x", "y", "z"}},
        {"an entry beyond the items", {0, 7, 1}, {"x", "<null>", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJoinTable table(items);
        table.SetOrder(c.order);
        EXPECT_EQ(RowNames(table), c.rows);
        ISearchableObject_Ptr item(new PlainObject("stale"));
        table.GetItem(item, 3);
        EXPECT_FALSE(item);
        table.GetItem(item, -1);
        EXPECT_FALSE(item);
    }
}

TEST_F(CompositeListsTest, TheListOfAllPlacesIsTheOnlyChildsOwnOrOneLevelOverEveryChildsList)
{
    auto index = QSharedPointer<FakeIndexLevel>::create(CreateQueryParams(context), QStringLiteral("index"));
    FakeLevel_Ptr plain = Level("plain");

    CJoinedList_Ptr single = Joined({index});
    EXPECT_EQ(AsListFactory(single.data()), single.data());
    CListQuery_Ptr own = single->CreateList();
    ASSERT_TRUE(own);
    EXPECT_EQ(dynamic_cast<FakeLevel*>(own.data())->tag, "all of index");

    CJoinedList_Ptr both = Joined({index, plain}, QStringLiteral("Dining"));
    both->SetSecondText(QStringLiteral("Food\tDining"));
    CListQuery_Ptr all = both->CreateList();
    ASSERT_TRUE(all);
    auto* composite = dynamic_cast<CUnionPlaceList*>(all.data());
    ASSERT_NE(composite, nullptr) << "a union place list";
    EXPECT_EQ(TagsOf(composite->Children()), QStringList({"all of index", "plain"}));
    QString title;
    all->GetTitle(title);
    EXPECT_EQ(title, "Dining");
    EXPECT_EQ(all->SecondText(), "Food\tDining");
}

}  // namespace
