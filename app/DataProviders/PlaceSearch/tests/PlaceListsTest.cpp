// Place lists: the transfer from the engine output into the pending list with the radius
// limit and the resolve, the search and its finish, the commit (an aborted search frees its
// places once and announces nothing), the merge with and without a comparator, the clear, the
// counts, and transfers on another thread while the interface thread merges.
#include "PlaceLists.h"

#include "PlaceListFakes.h"
#include "ProductConfig.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

using namespace ns_PlaceSearch;
using placesearchtest::CountedMember;
using placesearchtest::CountedObject;
using placesearchtest::g_livePlaces;
using placesearchtest::ScriptedPlace;
using placesearchtest::ScriptedPlaceList;
using placesearchtest::ScriptedStep;
using placesearchtest::TagsOf;

namespace {

class PlaceListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        context = SearchContext_Ptr::create();
        g_livePlaces.store(0);
    }
    void TearDown() override
    {
        list.reset();
        EXPECT_EQ(g_livePlaces.load(), 0) << "every place freed once";
    }

    ScriptedPlaceList& MakeList()
    {
        list = std::make_unique<ScriptedPlaceList>(SSourceQueryParams{CreateQueryParams(context), {}});
        return *list;
    }
    // Held places in the main list, tagged from 100.
    static void Hold(ScriptedPlaceList& l, int count)
    {
        const int32_t saved = l.nextTag;
        l.nextTag = 100;
        l.Output(QList<float>(count, 0.5f));
        l.TransferResults();
        l.MergeAndSort();
        l.nextTag = saved;
    }

    SearchContext_Ptr context;
    std::unique_ptr<ScriptedPlaceList> list;
};

TEST_F(PlaceListsTest, ATransferMovesTheNewPlacesUpToTheRadiusLimit)
{
    struct Case {
        const char* what;
        int held;
        bool centre;
        int mode;
        double reached;
        QList<float> output;
        QList<int32_t> moved;   // tags, in order
    };
    const Case cases[] = {
        {"one held, radius 4 around the centre", 1, true, 1, 4.0, {1.0f, 3.0f, 7.0f}, {1}},
        {"an unknown distance is always moved", 0, true, 1, 4.0, {-1.0f, 3.0f, -1.0f, 9.0f, -1.0f}, {0, 1, 2}},
        {"a limit of -1.0 moves every place", 0, true, 1, -1.0, {1.0f, 700.0f}, {0, 1}},
        {"the automatic mode has no limit", 0, true, 2, 4.0, {1.0f, 7.0f}, {0, 1}},
        {"no centre, no limit", 0, false, 1, 4.0, {9.0f, 1.0f}, {0, 1}},
        {"every place already held", 2, false, 1, 0.0, {1.0f, 2.0f}, {}},
        {"a place at the limit is inside", 0, true, 1, 4.0, {4.0f, 4.5f}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPlaceList& l = MakeList();
        Hold(l, c.held);
        l.withCentre = c.centre;
        l.centre.mode = c.mode;
        l.centre.reached = c.reached;
        l.Output(c.output);   // the engine lists the held ones first again

        EXPECT_EQ(l.TransferResults(), true);
        EXPECT_EQ(l.GetCount(), c.held);
        EXPECT_EQ(l.GetTotalCount(), c.held + c.moved.size());
        EXPECT_EQ(l.EngineOutput().GetCount(), 0);
        EXPECT_EQ(g_livePlaces.load(), c.held + c.moved.size()) << "held copies and left-out places are freed";
        const QSharedPointer<PlaceOutput> main = l.MergeAndSort();
        EXPECT_EQ(TagsOf(*main).mid(c.held), c.moved);
        list.reset();
    }
}

TEST_F(PlaceListsTest, ATransferDoesNothingForAnEmptyOutputAndEmptiesItOnAnAbort)
{
    ScriptedPlaceList& l = MakeList();
    EXPECT_FALSE(l.TransferResults());

    l.Output({1.0f, 2.0f});
    ASSERT_TRUE(l.TransferResults());
    l.Output({1.0f, 2.0f, 3.0f});
    l.aborted = true;
    EXPECT_FALSE(l.TransferResults());
    EXPECT_EQ(l.EngineOutput().GetCount(), 0);
    EXPECT_EQ(g_livePlaces.load(), 2) << "the output's places are freed, the pending ones kept";
    EXPECT_EQ(l.GetTotalCount(), 2);
}

TEST_F(PlaceListsTest, PointsOfInterestAreResolvedAtTransferWhenAskedAndDroppedWhenTheyFail)
{
    ScriptedPlaceList& l = MakeList();
    l.resolveCodes[1] = 0x800F0000u;   // a failure
    l.resolveCodes[2] = 0x800F1234u;   // a failure with further bits
    l.resolveCodes[3] = 0x80000000u;   // not every failure bit: resolved
    l.Output({1.0f, 1.0f, 1.0f, 1.0f});
    l.EngineOutput().Add(new CountedObject(1.0f, 4));   // kind 11: never resolved
    l.resolveCodes[4] = 0x800F0000u;

    // Off: nothing is resolved.
    l.TransferResults();
    EXPECT_EQ(l.resolves, 0);
    EXPECT_EQ(l.GetTotalCount(), 5);

    l.Clear(false);
    l.nextTag = 0;
    l.SetResolveAtTransfer(true);
    l.Output({1.0f, 1.0f, 1.0f, 1.0f});
    l.EngineOutput().Add(new CountedObject(1.0f, 4));
    ASSERT_TRUE(l.TransferResults());
    EXPECT_EQ(l.resolves, 4);
    EXPECT_EQ(TagsOf(*l.MergeAndSort()), (QList<int32_t>{0, 3, 4}));
    EXPECT_EQ(g_livePlaces.load(), 3);
}

TEST_F(PlaceListsTest, WithoutAnEngineAPlaceCannotBeResolved)
{
    // The list's own resolve: no request and no engine for the source.
    class PlainResolveList : public ScriptedPlaceList {
    public:
        using ScriptedPlaceList::ScriptedPlaceList;
        uint32_t ResolvePlace(cvnBCPlace& place) override { return CPlaceList::ResolvePlace(place); }
    };
    PlainResolveList l(SSourceQueryParams{CreateQueryParams(context), {}});
    l.SetResolveAtTransfer(true);
    l.Output({1.0f});
    EXPECT_TRUE(l.TransferResults());
    EXPECT_EQ(l.GetTotalCount(), 0);
    EXPECT_EQ(g_livePlaces.load(), 0);
}

TEST_F(PlaceListsTest, ReachingTheMaximumCountCompletesTheList)
{
    context->resultLimit = 3;
    ScriptedPlaceList& l = MakeList();
    l.Output({1.0f, 2.0f});
    l.TransferResults();
    EXPECT_FALSE(l.IsComplete());
    l.MergeAndSort();
    l.Output({1.0f, 2.0f, 3.0f});   // two held, one new
    l.TransferResults();
    EXPECT_TRUE(l.IsComplete());
    EXPECT_EQ(l.GetTotalCount(), 3);
}

TEST_F(PlaceListsTest, ASearchRunsOneStepAndAnnouncesWhatItMoved)
{
    ScriptedPlaceList& l = MakeList();
    l.withCentre = true;
    l.centre.mode = 1;
    l.centre.reached = 5.0;
    QSignalSpy changed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
    QSignalSpy failed(l.GetEventsManager(), &CQuery_EventsMngrImpl::QueryFailed);
    l.script = {ScriptedStep{{{1.0f}, {2.0f}, {8.0f}}, true}};
    l.SetListDirty();
    IItemList_Ptr view;
    l.GetItems(view, true);
    ASSERT_FALSE(l.IsListDirty());

    EXPECT_EQ(l.DoSearch(), 1);
    EXPECT_EQ(l.steps, 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 5.0);
    EXPECT_TRUE(l.IsListDirty());
    EXPECT_TRUE(l.IsComplete());
    EXPECT_EQ(l.GetTotalCount(), 2);
    EXPECT_EQ(failed.count(), 0);

    // Complete: the results are final, the engine is not asked.
    EXPECT_EQ(l.DoSearch(), 1);
    EXPECT_EQ(l.steps, 1);

    // A step that moves nothing completes the list without announcing.
    l.Clear(false);
    changed.clear();
    l.script = {ScriptedStep{{}, true}};
    EXPECT_EQ(l.DoSearch(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(l.IsComplete());
}

TEST_F(PlaceListsTest, AFailedStepReportsAndKeepsThePlacesAlreadyFound)
{
    ScriptedPlaceList& l = MakeList();
    l.Output({1.0f, 2.0f});
    ASSERT_TRUE(l.TransferResults());
    l.MergeAndSort();
    l.Output({1.0f, 2.0f, 3.0f});
    ASSERT_TRUE(l.TransferResults());   // one pending
    l.Output({4.0f});                   // left over: the search starts from an empty output
    QSignalSpy failed(l.GetEventsManager(), &CQuery_EventsMngrImpl::QueryFailed);
    QSignalSpy changed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
    l.script = {ScriptedStep{{{1.0f}, {2.0f}, {3.0f}, {5.0f}}, false}};

    EXPECT_EQ(l.DoSearch(), 0);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(l.IsComplete());
    EXPECT_EQ(l.GetCount(), 2);
    EXPECT_EQ(l.GetTotalCount(), 3);
    EXPECT_EQ(l.EngineOutput().GetCount(), 4);
    EXPECT_EQ(g_livePlaces.load(), 3 + 4) << "the left-over place was freed";
}

TEST_F(PlaceListsTest, ACompleteCommitKeepsThePendingPlacesAndAnnouncesThem)
{
    ScriptedPlaceList& l = MakeList();
    l.withCentre = true;
    l.centre.reached = 12.0;
    l.script = {ScriptedStep{{{1.0f}, {2.0f}, {3.0f}}, true}};
    ASSERT_EQ(l.DoSearch(), 1);
    ASSERT_TRUE(l.IsComplete());
    QSignalSpy changed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
    QSignalSpy updated(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListItemsUpdated);
    IItemList_Ptr view;
    l.GetItems(view, true);

    l.AfterSearch();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 12.0);
    EXPECT_EQ(updated.count(), 0);
    EXPECT_TRUE(l.IsListDirty());
    EXPECT_EQ(l.processed, (QList<QPair<bool, int>>{{true, 0}, {false, 3}}));
    EXPECT_EQ(l.GetCount(), 0);
    EXPECT_EQ(l.GetTotalCount(), 3) << "the taken places are pending again";
    EXPECT_EQ(TagsOf(*l.MergeAndSort()), (QList<int32_t>{0, 1, 2}));

    // Nothing pending: the items are announced instead.
    changed.clear();
    l.processed.clear();
    l.AfterSearch();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(l.processed, (QList<QPair<bool, int>>{{true, 3}}));
}

TEST_F(PlaceListsTest, ACommitAfterAnAbortFreesThePendingPlacesOnceAndAnnouncesNothing)
{
    ScriptedPlaceList& l = MakeList();
    // The step is aborted after the engine found places: they stay pending, not complete.
    l.Output({1.0f, 2.0f, 3.0f});
    ASSERT_TRUE(l.TransferResults());
    ASSERT_FALSE(l.IsComplete());
    QSignalSpy changed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
    QSignalSpy updated(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListItemsUpdated);

    l.CommitResults();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(updated.count(), 0);
    EXPECT_TRUE(l.processed.isEmpty());
    EXPECT_EQ(g_livePlaces.load(), 0) << "freed by the commit";
    EXPECT_EQ(l.GetTotalCount(), 0) << "freed places never come back as pending";

    // Reading, merging and committing again touch no freed place (the sanitizers see it).
    EXPECT_EQ(TagsOf(*l.MergeAndSort()), QList<int32_t>());
    l.CommitResults();
    EXPECT_EQ(changed.count(), 0);
    l.Output({4.0f});
    ASSERT_TRUE(l.TransferResults());
    EXPECT_EQ(l.GetTotalCount(), 1);
}

TEST_F(PlaceListsTest, MergingKeepsTheEngineOrderUnlessAComparatorIsSet)
{
    ScriptedPlaceList& l = MakeList();
    l.Output({3.0f, 1.0f, 2.0f});
    l.TransferResults();
    EXPECT_EQ(l.GetCount(), 0);
    EXPECT_EQ(l.GetTotalCount(), 3) << "pending places count before they are merged";
    EXPECT_EQ(TagsOf(*l.MergeAndSort()), (QList<int32_t>{0, 1, 2}));
    EXPECT_EQ(l.GetCount(), 3);

    l.SetComparator([](const cvnBCPlace* a, const cvnBCPlace* b) {
        return static_cast<const cvnPlaceKind16*>(a)->GetDistance() < static_cast<const cvnPlaceKind16*>(b)->GetDistance();
    });
    EXPECT_EQ(TagsOf(*l.MergeAndSort()), (QList<int32_t>{1, 2, 0}));
    // A later step's places are sorted in after their merge.
    l.Output({9.0f, 9.0f, 9.0f, 0.5f, 2.5f});
    l.TransferResults();
    EXPECT_EQ(TagsOf(*l.MergeAndSort()), (QList<int32_t>{6, 1, 2, 7, 0}));
    EXPECT_EQ(g_livePlaces.load(), 5);
}

TEST_F(PlaceListsTest, AClearEmptiesEveryStageAndAnnouncesRadiusZero)
{
    ScriptedPlaceList& l = MakeList();
    l.withCentre = true;
    l.centre.mode = 1;
    l.centre.reached = 6.0;
    l.script = {ScriptedStep{{{1.0f}, {2.0f}}, true}};
    ASSERT_EQ(l.DoSearch(), 1);
    l.MergeAndSort();
    l.Output({1.0f, 2.0f, 3.0f});
    l.TransferResults();
    l.Output({5.0f});   // left in the engine output
    const QSharedPointer<PlaceOutput> oldMain = l.MergeAndSort();
    IItemList_Ptr view;
    l.GetItems(view, true);
    QSignalSpy changed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);

    l.Clear(false);
    EXPECT_EQ(l.GetCount(), 0);
    EXPECT_EQ(l.GetTotalCount(), 0);
    EXPECT_EQ(l.EngineOutput().GetCount(), 0);
    EXPECT_NE(l.MergeAndSort(), oldMain) << "a new main list";
    EXPECT_EQ(oldMain->GetCount(), 3) << "a reader's old main list stays whole";
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(l.centre.reached, 0.0);
    EXPECT_TRUE(l.centre.forced);
    EXPECT_FALSE(l.IsComplete());
    EXPECT_TRUE(l.IsListDirty());

    // Searchable again, once the step has reached its radius.
    l.centre.reached = 6.0;
    l.script = {ScriptedStep{{{1.0f}}, true}};
    EXPECT_EQ(l.DoSearch(), 1);
    EXPECT_EQ(l.steps, 2);
    EXPECT_EQ(l.GetTotalCount(), 1);
}

TEST_F(PlaceListsTest, ARunInTheCallingThreadSearchesCommitsAndIsDone)
{
    ScriptedPlaceList& l = MakeList();
    QSignalSpy done(l.GetEventsManager(), &CQuery_EventsMngrImpl::QueryDone);
    QSignalSpy changed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
    l.script = {ScriptedStep{{{1.0f}, {2.0f}}, true}};
    EXPECT_EQ(l.Run(CQuery::kCallerThread, 0), 1);
    EXPECT_EQ(done.count(), 1);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(l.steps, 1);
    EXPECT_EQ(l.processed.size(), 2) << "committed: the main list and the taken places";
    EXPECT_EQ(l.GetTotalCount(), 2);
}

TEST_F(PlaceListsTest, TransfersOnASearchingThreadAndMergesInTheInterfaceThreadKeepEveryPlace)
{
    ScriptedPlaceList& l = MakeList();
    constexpr int kSteps = 200;
    std::atomic<bool> finished{false};
    std::thread searching([&] {
        for (int step = 0; step < kSteps; ++step) {
            // The engine lists what the list holds, then two new places.
            const int held = l.GetTotalCount();
            l.Output(QList<float>(held + 2, 1.0f));
            l.TransferResults();
        }
        finished.store(true);
    });
    int lastTotal = 0;
    while (!finished.load()) {
        const int total = l.GetTotalCount();
        EXPECT_GE(total, lastTotal);
        lastTotal = total;
        l.MergeAndSort();
        EXPECT_LE(l.GetCount(), l.GetTotalCount());
    }
    searching.join();
    l.MergeAndSort();
    EXPECT_EQ(l.GetCount(), 2 * kSteps);
    EXPECT_EQ(g_livePlaces.load(), 2 * kSteps);
}

}  // namespace
