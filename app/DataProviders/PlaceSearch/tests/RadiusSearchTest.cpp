// The progressive radius search over the scripted engine: the radius steps of the POI list and
// the group POI list, a positive radius or the details' radius as the only step, the search
// without a centre, the end of the steps once the list is complete, an engine failure and an
// abort, the progress callback, the item completion of the group list, and the text cut of the
// request.
#include "RadiusSearch.h"

#include "CQuery_EventsMngrImpl.h"
#include "CategoryNames.h"
#include "CenteredListFakes.h"
#include "FakePlaceEngine.h"
#include "ProductConfig.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <thread>

using namespace ns_PlaceSearch;
using centredtest::FakeRadiusEngine;
using centredtest::MakePoint;
using centredtest::TestGroupList;
using centredtest::TestPOIList;
using fakeengine::FakeEngineStep;
using fakeengine::FakePlace;
using fakeengine::FakePlaceEngine;

namespace {

const QList<float> kCoarse = {10.0f, 100.0f, 2000.0f, 40000.0f};
const QList<float> kFine = {0.1f, 0.2f, 0.4f, 0.7f, 1.0f, 2.0f, 4.0f, 7.0f, 10.0f,
                            20.0f, 40.0f, 70.0f, 200.0f, 500.0f, 1000.0f, 5000.0f, 10000.0f, 40000.0f};

QList<double> Values(const QSignalSpy& spy)
{
    QList<double> values;
    for (const QList<QVariant>& call : spy)
        values << call.at(0).toDouble();
    return values;
}

// A step whose output holds the first count places (the engine rebuilds its whole output).
FakeEngineStep Cumulative(int count, int32_t kind = 16)
{
    FakeEngineStep step;
    for (int i = 0; i < count; ++i)
        step.places.push_back(FakePlace{QStringLiteral("P%1").arg(i), 0.05f, kind});
    return step;
}

FakeEngineStep Failing()
{
    FakeEngineStep step;
    step.result = FakePlaceEngine::kFailure;
    return step;
}

class RadiusSearchTest : public ::testing::Test {
protected:
    // Called again by the tables: a fresh engine and context for each case.
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        RegisterPlaceSearchMetaTypes();
        list.reset();
        radiusEngine.reset();
        engine = std::make_unique<FakePlaceEngine>();
        context = SearchContext_Ptr::create();
        radiusEngine = QSharedPointer<FakeRadiusEngine>::create(*engine);
    }
    void TearDown() override
    {
        list.reset();
        radiusEngine.reset();
    }

    template <class TList>
    TList& Make()
    {
        auto made = std::make_unique<TList>(SSourceQueryParams{CreateQueryParams(context), {}});
        TList& ref = *made;
        ref.SetRadiusEngine(radiusEngine);
        list = std::move(made);
        return ref;
    }

    SearchContext_Ptr context;
    std::unique_ptr<FakePlaceEngine> engine;
    QSharedPointer<FakeRadiusEngine> radiusEngine;
    std::unique_ptr<CRadiusPlaceList> list;
};

TEST_F(RadiusSearchTest, TheStepsComeFromTheModeTheRadiusAndTheDetails)
{
    struct Case {
        const char* what;
        float radius;
        int mode;
        double detailsRadius;   // below 0: no details
        bool coarse;
        QList<float> steps;
    };
    const Case cases[] = {
        {"around the centre, no radius: coarse", 0.0f, kLocationAroundCentre, -1.0, true, kCoarse},
        {"around the centre, no radius: fine", 0.0f, kLocationAroundCentre, -1.0, false, kFine},
        {"automatic mode takes the tables too", 0.0f, kLocationAutomatic, -1.0, true, kCoarse},
        {"a radius below 1e-20 is none", 1e-21f, kLocationAroundCentre, -1.0, true, kCoarse},
        {"a positive radius is the only step", 5.0f, kLocationAroundCentre, -1.0, true, {5.0f}},
        {"the details' radius replaces it", 5.0f, kLocationAroundCentre, 12.5, true, {12.5f}},
        {"the details' radius without a default", 0.0f, kLocationAroundCentre, 12.5, false, {12.5f}},
        {"the details' -1.0 leaves the default", 5.0f, kLocationAroundCentre, -2.0, true, {5.0f}},
        {"without a centre: step 0.0", 5.0f, kLocationByName, 12.5, true, {0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchContext details;
        details.thirdValue = c.detailsRadius;
        std::vector<float> steps = {99.0f};
        MakeRadiusSteps(c.radius, c.mode, c.detailsRadius == -2.0 || c.detailsRadius >= 0.0 ? &details : nullptr,
                        &steps, c.coarse);
        EXPECT_EQ(QList<float>(steps.begin(), steps.end()), c.steps);
    }
    MakeRadiusSteps(0.0f, kLocationAroundCentre, nullptr, nullptr, true);   // no vector: nothing to fill
}

TEST_F(RadiusSearchTest, EachStepSearchesItsRadiusAndAnnouncesWhatItBrought)
{
    struct Case {
        const char* what;
        bool group;
        int mode;
        float radius;
        double detailsRadius;
        QList<int> stepCounts;   // places in each scripted step's output
        QList<float> radii;      // the request's radius at each engine call
        QList<double> changed;   // ListChanged values
        double reached;
        int limit = 50;
    };
    const QList<double> coarseChanged = {10.0, 100.0, 2000.0, 40000.0};
    QList<int> fineCounts;
    QList<double> fineChanged;
    for (int i = 0; i < 18; ++i) {
        fineCounts << i + 1;
        fineChanged << static_cast<double>(kFine[i]);
    }
    const Case cases[] = {
        {"POI list, radius 0: the coarse steps", false, kLocationAroundCentre, 0.0f, -1.0, {1, 2, 3, 4}, kCoarse,
         coarseChanged, 40000.0},
        {"POI list: a step with nothing new is not announced", false, kLocationAroundCentre, 0.0f, -1.0, {1, 1, 2, 2},
         kCoarse, {10.0, 2000.0}, 40000.0},
        {"POI list, radius 5.0: one step", false, kLocationAroundCentre, 5.0f, -1.0, {1}, {5.0f}, {5.0}, 5.0},
        {"POI list, the details' 12.5", false, kLocationAroundCentre, 5.0f, 12.5, {1}, {12.5f}, {12.5}, 12.5},
        {"POI list without a centre", false, kLocationByName, 5.0f, -1.0, {2}, {0.0f}, {0.0}, 0.0},
        {"POI list complete after step 2", false, kLocationAroundCentre, 0.0f, -1.0, {2, 3, 4, 5}, {10.0f, 100.0f},
         {10.0, 100.0}, 100.0, 3},
        {"group list, radius 0: the fine steps", true, kLocationAroundCentre, 0.0f, -1.0, fineCounts, kFine,
         fineChanged, 40000.0},
        {"group list without a centre: radius 0.0", true, kLocationByName, 0.0f, -1.0, {1}, {0.0f}, {0.0}, 0.0},
        {"group list, radius 5.0", true, kLocationAroundCentre, 5.0f, -1.0, {1}, {5.0f}, {5.0}, 5.0},
        {"group list complete after step 2", true, kLocationAroundCentre, 0.0f, -1.0, {2, 3, 4}, {0.1f, 0.2f},
         {static_cast<double>(0.1f), static_cast<double>(0.2f)}, static_cast<double>(0.2f), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        context->thirdValue = c.detailsRadius;
        context->resultLimit = c.limit;
        // Member distances known, so that neither the transfer nor the completion resolves.
        for (int count : c.stepCounts)
            engine->AddStep(Cumulative(count));
        CRadiusPlaceList& l = c.group ? static_cast<CRadiusPlaceList&>(Make<TestGroupList>())
                                      : static_cast<CRadiusPlaceList&>(Make<TestPOIList>());
        l.SetMethod(c.mode);
        l.SetRadiusKm(c.radius);
        QSignalSpy changed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
        QSignalSpy failed(l.GetEventsManager(), &CQuery_EventsMngrImpl::QueryFailed);

        ASSERT_EQ(l.DoSearch(), 1);
        EXPECT_EQ(radiusEngine->Radii(), c.radii);
        EXPECT_EQ(Values(changed), c.changed);
        EXPECT_EQ(l.GetReferenceDistance(), c.reached);
        EXPECT_EQ(failed.count(), 0);
        for (const centredtest::RecordedSearch& search : radiusEngine->searches) {
            EXPECT_EQ(search.group, c.group);
            EXPECT_EQ(search.request.useCentre, c.mode == kLocationByName ? 0 : 1);
            EXPECT_EQ(search.request.maximumCount, c.limit);
        }
        EXPECT_EQ(l.CentreUsed(), c.mode == kLocationByName ? 0u : 1u);

        const size_t calls = radiusEngine->searches.size();
        ASSERT_EQ(l.DoSearch(), 1);
        EXPECT_EQ(radiusEngine->searches.size(), calls) << "no further step once the list is complete";
        list.reset();
    }
}

TEST_F(RadiusSearchTest, TheRequestCarriesTheTextAndTheCentre)
{
    context->referenceLongitude = 8.5;
    context->referenceLatitude = 47.25;
    engine->AddStep(Cumulative(1));
    TestPOIList& l = Make<TestPOIList>();
    l.SetFilterText(QStringLiteral("Caf\u00e9"));
    l.SetMethod(kLocationAroundCentre);
    l.SetRadiusKm(5.0f);
    ASSERT_EQ(l.DoSearch(), 1);
    ASSERT_EQ(radiusEngine->searches.size(), 1u);
    const SRadiusRequest& sent = radiusEngine->searches[0].request;
    EXPECT_EQ(RequestText(sent), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(sent.longitude, 8.5);
    EXPECT_EQ(sent.latitude, 47.25);
}

TEST_F(RadiusSearchTest, AListOutsideItsRegionSearchesNothing)
{
    struct FarRegion : IPlaceRegion {
        QByteArray GetName() const override { return "far"; }
        void GetBoundingBox(double out[4]) const override
        {
            out[0] = 100.0;
            out[1] = 101.0;
            out[2] = 40.0;
            out[3] = 41.0;
        }
    } region;
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group list" : "POI list");
        SetUp();
        engine->AddStep(Cumulative(1));
        std::unique_ptr<CRadiusPlaceList> made;
        if (group)
            made = std::make_unique<TestGroupList>(SSourceQueryParams{CreateQueryParams(context), {nullptr, &region}});
        else
            made = std::make_unique<TestPOIList>(SSourceQueryParams{CreateQueryParams(context), {nullptr, &region}});
        made->SetRadiusEngine(radiusEngine);
        made->SetMethod(kLocationAroundCentre);
        made->SetRadiusKm(10.0f);
        EXPECT_TRUE(made->SearchStep()) << "nothing to search is no failure";
        EXPECT_TRUE(radiusEngine->searches.empty());
    }
}

TEST_F(RadiusSearchTest, AnEngineFailureEndsTheStepsAndKeepsThePlacesFound)
{
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group list" : "POI list");
        SetUp();
        engine->AddStep(Cumulative(2));
        engine->AddStep(Failing());
        engine->AddStep(Cumulative(3));
        CRadiusPlaceList& l = group ? static_cast<CRadiusPlaceList&>(Make<TestGroupList>())
                                    : static_cast<CRadiusPlaceList&>(Make<TestPOIList>());
        l.SetMethod(kLocationAroundCentre);
        QSignalSpy failed(l.GetEventsManager(), &CQuery_EventsMngrImpl::QueryFailed);
        EXPECT_EQ(l.DoSearch(), 0);
        EXPECT_EQ(radiusEngine->searches.size(), 2u);
        EXPECT_EQ(failed.count(), 1);
        EXPECT_EQ(l.GetTotalCount(), 2) << "the first step's places stay pending";
        EXPECT_FALSE(l.IsComplete());
        list.reset();
    }

    SetUp();
    TestPOIList& withoutEngine = Make<TestPOIList>();
    withoutEngine.SetRadiusEngine({});
    EXPECT_FALSE(withoutEngine.SearchStep()) << "no engine, no search";
}

TEST_F(RadiusSearchTest, AnAbortStopsTheEngineAndTheSteps)
{
    for (int i = 0; i < 4; ++i)
        engine->AddStep(Cumulative(i + 1));
    TestPOIList& l = Make<TestPOIList>();
    l.SetMethod(kLocationAroundCentre);
    QSignalSpy aborted(l.GetEventsManager(), &CQuery_EventsMngrImpl::QueryAborted);
    radiusEngine->beforeSearch = [&l](int number) {
        if (number == 1)
            l.RequestAbort();   // the screen aborts while the second step runs
    };
    l.DoSearch();
    EXPECT_EQ(radiusEngine->searches.size(), 2u);
    EXPECT_EQ(aborted.count(), 1) << "the progress callback saw the abort and stopped the engine";
}

TEST_F(RadiusSearchTest, TheProgressCallbackMovesARebuiltOutputUnlessItHoldsNoMore)
{
    struct Case {
        const char* what;
        int held;          // places already in the main list
        int found;         // the engine's count
        int output;        // places in the rebuilt output
        bool partial;
        bool withOutput;
        bool abort;
        bool result;
        QList<double> changed;
        int total;         // main and pending afterwards
        double reached;
    };
    const Case cases[] = {
        {"as many as the main list: dropped", 2, 2, 2, true, true, false, true, {}, 2, 0.0},
        {"more: moved and announced", 1, 3, 3, true, true, false, true, {7.0}, 3, 7.0},
        {"a mere continue question", 1, 3, 3, false, true, false, true, {}, 1, 0.0},
        {"no output", 1, 3, 0, true, false, false, true, {}, 1, 0.0},
        {"aborted: stop, nothing moved", 1, 3, 3, true, true, true, false, {}, 1, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        TestPOIList& l = Make<TestPOIList>();
        l.SetMethod(kLocationAroundCentre);
        l.SetReferenceDistance(40000.0, false);   // no radius cut while the main list fills
        for (int i = 0; i < c.held; ++i)
            l.EngineOutput().Add(MakePoint(i, 1.0f));
        l.TransferResults();
        l.MergeAndSort();
        l.SetReferenceDistance(0.0, true);
        for (int i = 0; i < c.output; ++i)
            l.EngineOutput().Add(MakePoint(i, 1.0f));
        if (c.abort)
            l.RequestAbort();
        QSignalSpy changed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
        QSignalSpy aborted(l.GetEventsManager(), &CQuery_EventsMngrImpl::QueryAborted);

        EXPECT_EQ(SearchProgress(c.found, 7.0, c.withOutput ? &l.EngineOutput() : nullptr, l, c.partial), c.result);
        EXPECT_EQ(Values(changed), c.changed);
        EXPECT_EQ(aborted.count(), c.abort ? 1 : 0);
        EXPECT_EQ(l.GetTotalCount(), c.total);
        if (c.what == cases[0].what) {
            EXPECT_TRUE(l.EngineOutput().IsEmpty()) << "the rebuilt output is cleared";
        }
        l.EngineOutput().DeleteAll();
        EXPECT_EQ(l.GetReferenceDistance(), c.reached);
        list.reset();
    }
}

TEST_F(RadiusSearchTest, CompletionResolvesPlacesWithoutDistanceAndAnnouncesEach)
{
    TestGroupList& l = Make<TestGroupList>();
    engine->SetResolveResult(QStringLiteral("P3"), FakePlaceEngine::kFailure);
    engine->SetResolveResult(QStringLiteral("P4"), 5);   // any code but 0 is a failed resolve

    PlaceOutput places;
    places.Add(MakePoint(1, 2.0f));   // known: skipped
    places.Add(MakePoint(2, -1.0f));  // resolved
    cvnPlaceKind11* object = new cvnPlaceKind11();
    object->SetDistance(-1.0f);
    places.Add(object);                // not a point of interest: skipped
    places.Add(MakePoint(3, -1.0f));  // fails
    places.Add(MakePoint(4, -1.0f));  // answers 5
    places.Add(MakePoint(5, -0.05f)); // at or above -0.1 counts as known
    places.Add(MakePoint(6, -1.0f));  // resolved

    // The detail output holds the place of record 6: it takes the resolved distance and position.
    {
        QMutexLocker lock(&l.DetailLock());
        l.DetailOutput().Add(MakePoint(6, -1.0f, 99.0, 99.0));
    }
    static_cast<cvnPlaceKind16*>(places.GetAt(6))->SetPosition(8.0, 47.0);

    QSignalSpy completed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ItemInfoCompleted);
    l.ProcessResults(places, false);

    EXPECT_EQ(engine->ResolveCalls(), 4) << "only points of interest without a distance are resolved";
    QList<const cvnBCPlace*> announced;
    for (const QList<QVariant>& call : completed)
        announced << call.at(0).value<cvnBCPlace*>();
    EXPECT_EQ(announced, (QList<const cvnBCPlace*>{places.GetAt(1), places.GetAt(6)}));
    EXPECT_EQ(radiusEngine->resolveModes, (QList<uint8_t>{1, 1, 1, 1})) << "completion resolves in mode 1";
    EXPECT_EQ(GetPlaceDistance(*places.GetAt(3)), -1.0f) << "a failed resolve keeps its missing distance";

    const auto* detail = static_cast<const cvnPlaceKind16*>(l.DetailOutput().GetAt(0));
    EXPECT_EQ(detail->GetDistance(), 0.5f);
    EXPECT_EQ(detail->GetPosition(), (cvnPlacePoint{8.0, 47.0}));
    places.DeleteAll();
}

TEST_F(RadiusSearchTest, CompletionOfTheMainListDropsTheResolvedRowsOnly)
{
    TestGroupList& l = Make<TestGroupList>();
    l.SetMethod(kLocationAutomatic);
    l.EngineOutput().Add(MakePoint(0, 1.0f));
    l.EngineOutput().Add(MakePoint(1, -1.0f));
    l.EngineOutput().Add(MakePoint(2, 1.0f));
    l.TransferResults();
    IItemList_Ptr view;
    l.GetItems(view, true);
    ISearchableObject_Ptr row;
    for (int i = 0; i < 3; ++i)
        view->GetItem(row, i);

    l.ProcessResults(*l.MergeAndSort(), true);
    EXPECT_TRUE(l.RefreshableView()->IsRowLoaded(0));
    EXPECT_FALSE(l.RefreshableView()->IsRowLoaded(1)) << "the completed row loads again";
    EXPECT_TRUE(l.RefreshableView()->IsRowLoaded(2));
}

TEST_F(RadiusSearchTest, ACompletionOnTheSearchingThreadDropsTheRowOnTheInterfaceThread)
{
    // The row cache is the interface thread's: a completion on the worker must not touch it, and
    // the row must be dropped before the screen handles the announcement.
    TestGroupList& l = Make<TestGroupList>();
    l.SetMethod(kLocationAutomatic);
    l.EngineOutput().Add(MakePoint(0, -1.0f));
    l.TransferResults();
    IItemList_Ptr view;
    l.GetItems(view, true);
    ISearchableObject_Ptr row;
    view->GetItem(row, 0);
    QList<bool> loadedWhenAnnounced;
    QObject::connect(l.GetEventsManager(), &CQuery_EventsMngrImpl::ItemInfoCompleted, l.GetEventsManager(),
                     [&](cvnBCPlace*) { loadedWhenAnnounced << l.RefreshableView()->IsRowLoaded(0); });

    std::thread worker([&l] { l.ProcessResults(*l.MergeAndSort(), true); });
    worker.join();
    EXPECT_TRUE(l.RefreshableView()->IsRowLoaded(0)) << "untouched until the interface thread runs";
    QTRY_COMPARE(loadedWhenAnnounced.size(), 1);
    EXPECT_EQ(loadedWhenAnnounced.at(0), false) << "dropped before the announcement arrives";
}

TEST_F(RadiusSearchTest, WithoutACentreTheGroupListResolvesAtTransferInsteadOfAfterwards)
{
    struct Case {
        const char* what;
        int mode;
        uint8_t noEarlyResolve;
        uint8_t resolveModes;   // both bytes of the request during the search
        int announced;
    };
    const Case cases[] = {
        {"by name: resolved at transfer, nothing to complete", kLocationByName, 0, 0, 0},
        {"by name, early resolve switched off: completed afterwards", kLocationByName, 1, 1, 2},
        {"around the centre: completed afterwards", kLocationAroundCentre, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        context->firstByte = c.noEarlyResolve;
        FakeEngineStep step;
        step.places = {FakePlace{QStringLiteral("A"), -1.0f, 16}, FakePlace{QStringLiteral("B"), -1.0f, 16}};
        engine->AddStep(step);
        TestGroupList& l = Make<TestGroupList>();
        l.SetMethod(c.mode);
        l.SetRadiusKm(5.0f);   // one step around the centre
        QSignalSpy completed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ItemInfoCompleted);
        ASSERT_EQ(l.DoSearch(), 1);
        ASSERT_EQ(radiusEngine->searches.size(), 1u);
        EXPECT_EQ(radiusEngine->searches[0].request.resolveMode[0], c.resolveModes);
        EXPECT_EQ(radiusEngine->searches[0].request.resolveMode[1], c.resolveModes);
        l.AfterSearch();
        EXPECT_EQ(completed.count(), c.announced);
        EXPECT_EQ(l.GetTotalCount(), 2);
        list.reset();
    }
}

TEST_F(RadiusSearchTest, AnAutomaticRunSearchesByNameOrAroundTheCentreAndIsDone)
{
    struct Case {
        const char* what;
        QString text;
        QList<float> radii;
        QList<int32_t> maximumCounts;
        QList<double> changed;
    };
    const Case cases[] = {
        {"no text: around the centre in the coarse steps", QString(), kCoarse, {50, 50, 50, 50},
         {0.0, 10.0, 100.0, 2000.0, 40000.0, 40000.0}},
        {"a text: by name, kept as the whole area", QStringLiteral("P"), {0.0f}, {200}, {0.0, 0.0, 40000.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int i = 0; i < 4; ++i)
            engine->AddStep(Cumulative(i + 1));
        TestPOIList& l = Make<TestPOIList>();
        l.SetFilterText(c.text);
        QSignalSpy done(l.GetEventsManager(), &CQuery_EventsMngrImpl::QueryDone);
        QSignalSpy changed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
        l.Run(CQuery::kCallerThread, 0);
        EXPECT_EQ(radiusEngine->Radii(), c.radii);
        EXPECT_EQ(radiusEngine->maximumCounts, c.maximumCounts);
        EXPECT_EQ(Values(changed), c.changed);
        EXPECT_EQ(done.count(), 1);
        EXPECT_EQ(l.GetMethod(), kLocationAutomatic) << "automatic again after the run";
        IItemList_Ptr view;
        l.GetItems(view, true);
        ASSERT_TRUE(view);
        EXPECT_GE(view->GetCount(), 1);
        list.reset();
    }
}

TEST_F(RadiusSearchTest, ALongTextIsCutToTheRequestFieldWithoutSplittingAPair)
{
    const QString pair = QString::fromUtf16(u"\U0001F600");
    struct Case {
        const char* what;
        QString text;
        QString kept;
    };
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"127 units fit", QString(127, QLatin1Char('a')), QString(127, QLatin1Char('a'))},
        {"128 units: the last goes", QString(128, QLatin1Char('a')), QString(127, QLatin1Char('a'))},
        {"a pair across the cut goes whole", QString(126, QLatin1Char('a')) + pair + QStringLiteral("b"),
         QString(126, QLatin1Char('a'))},
        {"a pair just inside stays", QString(125, QLatin1Char('a')) + pair + QStringLiteral("bc"),
         QString(125, QLatin1Char('a')) + pair},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SRadiusRequest request;
        SetRequestText(request, QString(300, QLatin1Char('z')));
        SetRequestText(request, c.text);
        EXPECT_EQ(RequestText(request), c.kept);
        EXPECT_EQ(request.text[SRadiusRequest::kTextUnits - 1], u'\0') << "always terminated";
    }
    {
        SCOPED_TRACE("a field filled to its end by hand: the last unit is the terminator's");
        SRadiusRequest request;
        std::fill(std::begin(request.text), std::end(request.text), u'x');
        EXPECT_EQ(RequestText(request), QString(SRadiusRequest::kTextUnits - 1, QLatin1Char('x')));
    }

    // Through a search: the engine sees the cut text.
    engine->AddStep(Cumulative(1));
    TestPOIList& l = Make<TestPOIList>();
    l.SetFilterText(QString(126, QLatin1Char('a')) + pair);
    l.SetMethod(kLocationByName);
    ASSERT_EQ(l.DoSearch(), 1);
    ASSERT_EQ(radiusEngine->searches.size(), 1u);
    EXPECT_EQ(RequestText(radiusEngine->searches[0].request), QString(126, QLatin1Char('a')));
}

}  // namespace
